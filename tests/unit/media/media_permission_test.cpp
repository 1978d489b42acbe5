/*
 * Checks which documents may capture media, with a table of document address, requested devices
 * and start origin. Each row goes through the plain function and through the callback object, and
 * both must give the expected answer. In the table only a request for the microphone alone is
 * granted, and only to an allowed host over https or to a document whose origin is the start
 * origin.
 */
#include "shell/media_permission.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using toolkit::MediaRequest;

// The flags go by position: microphone, camera, screen. Screen capture with audio sets the first
// flag as well as the third, so a set microphone flag alone does not make a request grantable.
constexpr MediaRequest microphone{true, false, false};
constexpr MediaRequest camera{false, true, false};
constexpr MediaRequest microphone_and_camera{true, true, false};
constexpr MediaRequest screen{false, false, true};
constexpr MediaRequest screen_with_audio{true, false, true};
constexpr MediaRequest nothing{false, false, false};

// One case of the table. An empty start_origin means that no start address adds to the allowed
// hosts, and name becomes the test's suffix.
struct Row {
    const char* name;
    std::string document;
    MediaRequest what;
    std::optional<std::string> start_origin;
    bool granted;
};

class GrantMediaRequest : public testing::TestWithParam<Row> {};

TEST_P(GrantMediaRequest, Decides) {
    const Row& row = GetParam();
    auto document = url::parse(row.document);
    // Has to stop the test, since the parsed document is dereferenced below.
    ASSERT_TRUE(document) << row.document;
    EXPECT_EQ(shell::grant_media_request(*document, row.what, row.start_origin), row.granted);
    // The callback form answers the same with its own copy of start_origin.
    EXPECT_EQ(shell::MediaPermission(row.start_origin)(*document, row.what), row.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrantMediaRequest,
    testing::Values(
        Row{"MicrophoneFromAllowedHost", "https://app.marbleck.com/chat", microphone, std::nullopt, true},
        Row{"MicrophoneFromOtherAllowedHostWithPort", "https://docs.marbleck.com:8443/x", microphone,
            std::nullopt, true},
        Row{"MicrophoneFromStartOriginOverPlainHttp", "http://127.0.0.1:8080/", microphone,
            "http://127.0.0.1:8080", true},
        Row{"MicrophoneFromStartHostOnAnotherPort", "http://127.0.0.1:8081/", microphone,
            "http://127.0.0.1:8080", false},
        Row{"MicrophoneFromPlainHttpOnTheDefaultStartHost", "http://app.marbleck.com:8080/", microphone,
            "https://app.marbleck.com", false},
        Row{"MicrophoneFromAllowedHostOverPlainHttp", "http://app.marbleck.com/", microphone, std::nullopt,
            false},
        Row{"MicrophoneFromOtherHost", "https://example.com/", microphone, "https://app.marbleck.com", false},
        Row{"MicrophoneFromLocalhostWhenStartHostIsLoopbackAddress", "http://localhost:8080/", microphone,
            "http://127.0.0.1:8080", false},
        Row{"MicrophoneFromSubdomainOfAllowedHost", "https://evil.app.marbleck.com/", microphone,
            std::nullopt, false},
        Row{"MicrophoneFromParentDomain", "https://marbleck.com/", microphone, std::nullopt, false},
        Row{"MicrophoneFromDocumentWithoutHost", "about:blank", microphone, std::nullopt, false},
        Row{"MicrophoneFromDataUrl", "data:text/html,hi", microphone, std::nullopt, false},
        Row{"CameraFromAllowedHost", "https://app.marbleck.com/", camera, std::nullopt, false},
        Row{"MicrophoneAndCameraFromAllowedHost", "https://app.marbleck.com/", microphone_and_camera,
            std::nullopt, false},
        Row{"ScreenFromStartHost", "http://127.0.0.1:8080/", screen, "http://127.0.0.1:8080", false},
        Row{"ScreenWithAudioFromStartHost", "http://127.0.0.1:8080/", screen_with_audio,
            "http://127.0.0.1:8080", false},
        Row{"EmptyRequestFromAllowedHost", "https://app.marbleck.com/", nothing, std::nullopt, false}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
