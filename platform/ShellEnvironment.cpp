// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellEnvironment.h"

#include "PathUtils.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace listavo {

namespace {

// Keeps the process-wide ShellContext that new desktop folders read, and works out the user's
// folders. A published context is not changed again: the setters go through updateContext, which
// copies it, alters the copy and swaps the pointer under contextMutex. Whoever took a context from
// CurrentShellContext therefore keeps a consistent snapshot, however often the settings change
// afterwards. XdgUserDir stands apart from this and reads user-dirs.dirs anew on each call.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool defaultLaunch(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
    // The arguments go over as a list without a shell in between, so a path with spaces or quotes
    // needs no escaping.
    return QProcess::startDetached(QString::fromLocal8Bit(program.c_str()), args);
}

std::mutex contextMutex;

// Hands out a reference to the shared pointer itself, so callers must hold contextMutex while they
// use it. The process environment is read on the first call; later changes to its variables are
// not picked up.
std::shared_ptr<const ShellContext>& currentContext() {
    static std::shared_ptr<const ShellContext> ctx = [] {
        auto c = std::make_shared<ShellContext>();
        c->env = ShellEnvironment::FromProcess();
        c->launch = defaultLaunch;
        return std::shared_ptr<const ShellContext>(std::move(c));
    }();
    return ctx;
}

template <class F> void updateContext(F change) {
    std::lock_guard lock(contextMutex);
    // Copying under the lock keeps two setters running at once from losing each other's field. The
    // mutex is not recursive, so change must not call CurrentShellContext or a setter.
    auto next = std::make_shared<ShellContext>(*currentContext());
    change(*next);
    currentContext() = std::move(next);
}

// An XDG base directory: the variable when it holds an absolute path, else the default.
std::string baseDir(const char* variable, const std::string& fallback) {
    const std::string v = envValue(variable);
    return !v.empty() && v[0] == '/' ? v : fallback;
}

} // namespace

ShellEnvironment ShellEnvironment::FromProcess() {
    ShellEnvironment env;
    env.home = envValue("HOME");
    if (env.home.empty()) {
        // The record belongs to the C library and a later lookup may overwrite it, so the folder
        // is copied at once.
        if (const passwd* pw = ::getpwuid(::getuid()))
            env.home = pw->pw_dir;
    }
    env.configHome = baseDir("XDG_CONFIG_HOME", env.home + "/.config");
    env.dataHome = baseDir("XDG_DATA_HOME", env.home + "/.local/share");
    env.trashDir = env.dataHome + "/Trash";
    return env;
}

// Leaves openCommand at its default, the one setting here that is not moved below root.
ShellEnvironment ShellEnvironment::Below(const std::string& root) {
    ShellEnvironment env;
    env.home = root + "/home";
    env.configHome = env.home + "/.config";
    env.dataHome = env.home + "/.local/share";
    env.trashDir = env.dataHome + "/Trash";
    env.mountInfo = root + "/mountinfo";
    env.sysDevBlock = root + "/sys/dev/block";
    env.diskByLabel = root + "/by-label";
    env.userShares = root + "/usershares";
    return env;
}

std::shared_ptr<const ShellContext> CurrentShellContext() {
    std::lock_guard lock(contextMutex);
    return currentContext();
}

void SetShellEnvironment(const ShellEnvironment& env) {
    updateContext([&](ShellContext& c) { c.env = env; });
}

void SetShellCommandHost(std::shared_ptr<ShellCommandHost> host) {
    updateContext([&](ShellContext& c) { c.host = std::move(host); });
}

void SetShellLauncher(ShellLauncher launcher) {
    updateContext([&](ShellContext& c) {
        // An empty function cannot be called, so it is replaced by the default here and users of
        // the context need no test of their own.
        c.launch = launcher ? std::move(launcher) : ShellLauncher(defaultLaunch);
    });
}

std::string XdgUserDir(const ShellEnvironment& env, const std::string& key) {
    const std::string variable = "XDG_" + key + "_DIR";
    std::string value;
    bool found = false;
    // A missing file needs no special case: the loop then reads nothing and found stays false.
    std::ifstream in(env.configHome + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#')
            continue;
        // The "=" must follow directly, or a longer variable that merely begins with this name
        // would match.
        if (line.compare(i, variable.size(), variable) != 0 || line.size() <= i + variable.size() ||
            line[i + variable.size()] != '=')
            continue;
        std::string v = line.substr(i + variable.size() + 1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
            v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        // Shell quoting as xdg-user-dirs writes it: backslash escapes one character.
        std::string unescaped;
        for (size_t k = 0; k < v.size(); ++k) {
            if (v[k] == '\\' && k + 1 < v.size())
                ++k;
            unescaped += v[k];
        }
        // The value "$HOME/Texte" with home "/home/u" gives "/home/u/Texte", as the five
        // characters of "$HOME" are cut off.
        if (unescaped.rfind("$HOME", 0) == 0)
            unescaped = env.home + unescaped.substr(5);
        else if (unescaped.empty() || unescaped[0] != '/')
            continue; // only absolute paths and paths below $HOME are valid
        // The loop goes on, so the last valid line wins, as it would if a shell read the file.
        value = unescaped;
        found = true;
    }
    if (!found)
        return key == "DESKTOP" ? env.home + "/Desktop" : std::string();
    value = TrimTrailingSlashes(value);
    // Both sides are trimmed so that "$HOME/" also counts as home. A desktop switched off this way
    // gives an empty path and not the default above.
    if (value == TrimTrailingSlashes(env.home))
        return {};
    return value;
}

} // namespace listavo
