/*
 * Gives LocalPermissionService damaged files through PersistIn and checks whether the one
 * permission asked about is still held and what was logged. Each case has its own directory and
 * service, so nothing carries over, and the log is cleared before the file is read.
 */
#include "platform/permissions/LocalPermissionService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/VirtualTimeSource.h"
#include "tests/support/TempDir.h"

namespace {

using platform::LocalPermissionService;

constexpr const char* kPost = "android.permission.POST_NOTIFICATIONS";

// What a device remembers it was allowed, read back from a damaged file: a bad entry costs
// itself alone, with one error naming the file and the field.
TEST(LocalPermissionServiceTest, ADamagedFileCostsOnlyWhatIsDamaged) {
    struct Case {
        const char* file;
        bool postHeld;
        const char* error;
    };
    // When the file or its list is unusable, nothing is held. In the last two rows only an entry
    // is bad, once before and once after the good one, and the good one is kept.
    const Case cases[] = {
        {"{oops", false, "not a JSON object; no permission is held"},
        {R"({"held": []})", false, "granted: is missing; no permission is held"},
        {R"({"granted": "android.permission.POST_NOTIFICATIONS"})", false,
         "granted: must be a list; no permission is held"},
        {R"({"granted": [5, "android.permission.POST_NOTIFICATIONS"]})", true,
         "granted[0]: must be a permission's name; left out"},
        {R"({"granted": ["android.permission.POST_NOTIFICATIONS", ""]})", true,
         "granted[1]: must be a permission's name; left out"},
    };
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::TempDir dir;
        const std::string path = dir.File("permissions.json");
        // The temporary stream closes the file at the end of this statement, before PersistIn
        // reads it.
        std::ofstream(path) << c.file;
        engine::Log::ClearHistory();
        LocalPermissionService service(time, platform::LocalServiceThread::Mode::Stepped);
        service.PersistIn(path);
        EXPECT_EQ(service.HasUserAuthorizedPermission(kPost), c.postHeld);
        std::vector<std::string> errors;
        for (const auto& line : engine::Log::History())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        // Checked before errors[0] is read; it also rules out a second error for the same damage.
        ASSERT_EQ(errors.size(), 1u);
        // Compares the whole line, so the path must come first and nothing may follow the message.
        EXPECT_EQ(errors[0], path + ": " + c.error);
    }
}

}  // namespace
