// SPDX-License-Identifier: GPL-3.0-or-later
// The namespace's and the watchers' logging: silent by default, switched on by the rules.

#include "ShellFixture.h"

#include "InotifyHub.h"
#include "LogCapture.h"

#include <sys/inotify.h>

using namespace listavo;
using namespace listavo::test;

namespace {

// Provokes a refused inotify watch and a failed path parse under three sets of logging rules, then
// compares the captured lines per category with what the row expects. Both calls aim at the same
// missing folder, and their results are checked in each round, so logging must not change them.
// The listener does nothing because the watch is refused.
struct Quiet : InotifyListener {
    void OnInotifyEvent(uint32_t, const std::string&) override {}
    void OnInotifyOverflow() override {}
};

class PlatformLogTest : public ShellFixture {};

TEST_F(PlatformLogTest, RefusedWatchesAndFailedParsesShowOnlyWhenTheRulesAskForThem) {
    struct Case {
        const char* rules;
        bool monitor;
        bool names;
    };
    const Case cases[] = {
        {"", false, false},
        {"listavo.monitor.debug=true", true, false},
        {"listavo.*=true", true, true},
    };
    auto hub = InotifyHub::Instance();
    Quiet quiet;
    const std::string missing = root + "/no such folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        // Has to exist before the two failing calls, or their lines would not be collected.
        LogCapture log(QString::fromLatin1(c.rules));
        EXPECT_EQ(hub->AddWatch(missing, IN_CREATE, &quiet), -1);
        ScopedPidl list;
        EXPECT_FALSE(ParsePath(Desktop().Get(), missing + "/x", list.out(), false));
        const QStringList monitor = log.Lines("listavo.monitor");
        const QStringList names = log.Lines("listavo.namespace");
        EXPECT_EQ(monitor.size(), c.monitor ? 1 : 0) << monitor.join('\n').toStdString();
        // A failed EXPECT does not end the test, so the emptiness check guards the index below.
        if (c.monitor && !monitor.isEmpty()) {
            EXPECT_TRUE(monitor[0].contains(QString::fromStdString(missing)));
            EXPECT_TRUE(monitor[0].contains(QStringLiteral("No such file or directory")));
        }
        EXPECT_EQ(!names.isEmpty(), c.names) << names.join('\n').toStdString();
        // The two categories must account for the whole capture, even under "listavo.*".
        EXPECT_EQ(log.Lines().size(), monitor.size() + names.size());
    }
}

} // namespace
