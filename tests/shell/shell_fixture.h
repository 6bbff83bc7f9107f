#pragma once
// What the shell's tests share: a clean login state and window registry
// around each test, a recording UI, and preferences in a temporary folder.
#include "core/preferences.h"
#include "core/session.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"
#include "shell/siteaddress.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelltest {

class ShellState {
public:
    ShellState() {
        core::setPreferencesFolder(m_prefs.path());
        core::resetPreferencesStore();
        core::session() = core::Session{};
    }
    ~ShellState() {
        fw::windows().clear();
        QApplication::processEvents();
        core::setAppDb(nullptr);
        core::session() = core::Session{};
        shell::clearSiteAddressOverride();
        core::resetPreferencesStore();
        core::setPreferencesFolder(QString());
    }
    fw::ScopedRecordingUi ui;

private:
    QTemporaryDir m_prefs;
};

} // namespace shelltest
