// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the namespace reads the user's and the system's state. Every location can be
// pointed elsewhere, so tests run in a temporary tree and never see the real home.

#include "ContextMenu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace listavo {

struct ShellEnvironment {
    std::string home;       // the user's home folder
    std::string configHome; // user-dirs.dirs, gtk-3.0/bookmarks, autostart/
    std::string dataHome;   // applications/, fonts/
    std::string trashDir;   // the freedesktop trash (files/ and info/)
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sysDevBlock = "/sys/dev/block";     // <major>:<minor>/removable
    std::string diskByLabel = "/dev/disk/by-label"; // volume labels
    std::string userShares = "/var/lib/samba/usershares";
    std::string openCommand = "xdg-open"; // opens a path in its default program

    // The environment of this process: $HOME (or the password database), $XDG_CONFIG_HOME,
    // $XDG_DATA_HOME and their defaults below home.
    static ShellEnvironment FromProcess();
    // Every location below one folder: home "<root>/home", configuration
    // "<root>/home/.config", data "<root>/home/.local/share", trash "<data>/Trash", mount
    // table "<root>/mountinfo", sysfs "<root>/sys/dev/block", labels "<root>/by-label",
    // shares "<root>/usershares".
    static ShellEnvironment Below(const std::string& root);
};

// Starts a program detached; false when it could not be started.
using ShellLauncher =
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// What every object of the namespace reads. The environment is fixed when a desktop folder
// is made; commands take the host and launcher in force when they run.
struct ShellContext {
    ShellEnvironment env;
    std::shared_ptr<ShellCommandHost> host;
    ShellLauncher launch;
};

// The context that new desktop folders take (from the process environment until set).
std::shared_ptr<const ShellContext> CurrentShellContext();
void SetShellEnvironment(const ShellEnvironment& env);
void SetShellCommandHost(std::shared_ptr<ShellCommandHost> host);
// Null restores the default (a detached process).
void SetShellLauncher(ShellLauncher launcher);

// An XDG user directory ("DESKTOP", "DOCUMENTS", "TEMPLATES", ...) from user-dirs.dirs.
// Empty when it is not set or is set to home itself (the way such a folder is switched off);
// the desktop defaults to "<home>/Desktop". The folder need not exist.
std::string XdgUserDir(const ShellEnvironment& env, const std::string& key);

} // namespace listavo
