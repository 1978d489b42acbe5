// With the debug switch on, judging a service URL allocates nothing: this program replaces the
// global allocation functions and counts the calls made while the policy runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "shell/navigation_policy.hpp"

namespace {

// Off except while a measured call runs, so the allocations of GoogleTest and of the test's own
// setup are not counted. Both variables are plain globals, which suits measuring on a single
// thread.
bool counting = false;
std::size_t allocations = 0;

void* counted_allocation(std::size_t size) {
    if (counting) ++allocations;
    // malloc may return null for a size of zero, which would look like a failure, while operator
    // new has to return a real pointer; one byte is asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* counted_aligned_allocation(std::size_t size, std::align_val_t alignment) {
    if (counting) ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32. A size of zero stays zero and is raised to one
    // alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Replacements have to be at global scope, outside the unnamed namespace, to take effect for the
// whole program, the policy's code included.
void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure is turned into
    // the null that callers of this form expect.
    try {
        return counted_allocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return counted_aligned_allocation(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return counted_aligned_allocation(size, alignment);
}
// The plain and the aligned forms of new both get memory that free accepts, so each delete form
// can hand it straight back. They have to be replaced together with new, or memory from malloc
// could reach another allocator.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace {

bool switch_on() noexcept {
    return true;
}

// Allocations made by f.
template <class F>
std::size_t allocations_during(F&& f) {
    // The reset comes before counting starts, so each call measures f alone and earlier results do
    // not add up.
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

// Shows that the replaced operators are really in use; without it, a count of zero in the next
// test would prove nothing. A string of 100 characters is too long to be kept inside the string
// object.
TEST(NavigationAllocation, TheCounterSeesAllocations) {
    std::vector<std::string> kept;
    EXPECT_GT(allocations_during([&] { kept.emplace_back(100, 'x'); }), 0u);
}

TEST(NavigationAllocation, ServiceUrlWithTheSwitchOnAllocatesNothing) {
    const shell::NavigationPolicy policy(std::string("http://localhost:5173"), &switch_on);
    // Parsing and filling the vector may allocate, so all targets are prepared before any
    // measuring begins.
    std::vector<url::Url> targets;
    for (const char* text : {"https://app.marbleck.com/?app=desktop", "https://status.marbleck.com/",
                             "https://docs.marbleck.com:8443/a/b?c#d", "https://WWW.MARBLECK.COM/",
                             "http://localhost:5173/", "http://LOCALHOST:5173/hmr"}) {
        auto parsed = url::parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        targets.push_back(std::move(*parsed));
    }
    for (const auto& target : targets) {
        bool allowed = false;
        // Only the policy call is measured. The result goes into a variable outside the lambda and
        // is checked afterwards, so a count of zero cannot come from a target that was refused
        // early.
        EXPECT_EQ(allocations_during([&] { allowed = policy(target); }), 0u) << target.href();
        EXPECT_TRUE(allowed);
    }
}

}  // namespace
