#pragma once
// The one seam through which the program speaks to the operator outside its
// own windows: message boxes, beeps, questions, file and folder choosers,
// pop-up menus and quitting. The desktop implementation shows real dialogs;
// tests install a recording implementation that never blocks.
#include <QString>
#include <QStringList>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace fw {

enum class Answer { Ok, Cancel, Yes, No };

class UiService {
public:
    virtual ~UiService() = default;
    // A modal message box with a single OK button.
    virtual void message(const QString& text, const QString& title = QString()) = 0;
    virtual void beep() = 0;
    // A modal question with "Sì" and "No"; true for "Sì".
    virtual bool ask(const QString& text, const QString& title = QString()) = 0;
    virtual QString chooseFolder(const QString& prompt, const QString& start = QString()) = 0;
    virtual QString chooseOpenFile(const QString& prompt, const QString& filter = QString()) = 0;
    virtual QString chooseSaveFile(const QString& prompt, const QString& suggestedName,
                                   const QString& filter = QString()) = 0;
    // A pop-up menu at a global position; the index of the chosen item, or -1.
    virtual int popupMenu(const QStringList& items, const QPoint& globalPos) = 0;
    // Opens an address in the system's browser.
    virtual void openUrl(const QString& url) = 0;
    // Ends the program. The desktop implementation does not return.
    virtual void quit(int code = 0) = 0;
};

// The service in force (the desktop one unless a test installed another).
UiService& ui();
// Installs a service; returns the previous one. Ownership stays with the caller.
UiService* setUi(UiService* service);

// The desktop implementation.
class DesktopUi : public UiService {
public:
    void message(const QString& text, const QString& title) override;
    void beep() override;
    bool ask(const QString& text, const QString& title) override;
    QString chooseFolder(const QString& prompt, const QString& start) override;
    QString chooseOpenFile(const QString& prompt, const QString& filter) override;
    QString chooseSaveFile(const QString& prompt, const QString& suggestedName,
                           const QString& filter) override;
    int popupMenu(const QStringList& items, const QPoint& globalPos) override;
    void openUrl(const QString& url) override;
    void quit(int code) override;
};

// A service for command-line tools: messages go to the terminal, questions
// are answered no, nothing is chosen and nothing ends the run by itself.
class ConsoleUi : public UiService {
public:
    void message(const QString& text, const QString& title) override;
    void beep() override {}
    bool ask(const QString&, const QString&) override { return false; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    int popupMenu(const QStringList&, const QPoint&) override { return -1; }
    void openUrl(const QString&) override {}
    void quit(int) override {}
};

// A service for tests: records everything, answers from scripted replies.
class RecordingUi : public UiService {
public:
    struct Message { QString text; QString title; };
    std::vector<Message> messages;
    std::vector<QString> questions;
    std::vector<QString> opened;
    int beeps = 0;
    bool quitCalled = false;
    int quitCode = 0;
    bool answer = true;            // reply to ask()
    QString folderReply;           // reply to chooseFolder()
    QString fileReply;             // reply to the file choosers
    int menuReply = -1;            // reply to popupMenu()
    QStringList lastMenu;

    void message(const QString& text, const QString& title) override { messages.push_back({text, title}); }
    void beep() override { ++beeps; }
    bool ask(const QString& text, const QString&) override { questions.push_back(text); return answer; }
    QString chooseFolder(const QString&, const QString&) override { return folderReply; }
    QString chooseOpenFile(const QString&, const QString&) override { return fileReply; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return fileReply; }
    int popupMenu(const QStringList& items, const QPoint&) override { lastMenu = items; return menuReply; }
    void openUrl(const QString& url) override { opened.push_back(url); }
    void quit(int code) override { quitCalled = true; quitCode = code; }

    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
    void clear() { messages.clear(); questions.clear(); opened.clear(); beeps = 0; quitCalled = false; quitCode = 0; }
};

// Installs a RecordingUi for the lifetime of the object.
class ScopedRecordingUi {
public:
    ScopedRecordingUi() : m_prev(setUi(&rec)) {}
    ~ScopedRecordingUi() { setUi(m_prev); }
    RecordingUi rec;
    RecordingUi* operator->() { return &rec; }
private:
    UiService* m_prev;
};

} // namespace fw
