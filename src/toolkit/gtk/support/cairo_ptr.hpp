#pragma once
// Owns one reference to a cairo object: cairo types have no GLib cleanup functions.

#include <cairo.h>

#include <memory>

namespace toolkit::gtk {

template <class T, void (*destroy)(T*)>
struct CairoDestroy {
    void operator()(T* object) const noexcept { destroy(object); }
};

using CairoContextPtr = std::unique_ptr<cairo_t, CairoDestroy<cairo_t, cairo_destroy>>;
using CairoSurfacePtr =
    std::unique_ptr<cairo_surface_t, CairoDestroy<cairo_surface_t, cairo_surface_destroy>>;
using CairoRegionPtr = std::unique_ptr<cairo_region_t, CairoDestroy<cairo_region_t, cairo_region_destroy>>;

}  // namespace toolkit::gtk
