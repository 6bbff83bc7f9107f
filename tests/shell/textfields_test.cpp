// The text fields of the shell's windows take text of any length: nothing
// typed or pasted is cut off.
#include "shell/conftesvikwin.h"
#include "shell/pathsavedocswin.h"
#include "shell/splashscreen.h"
#include "shell/support.h"
#include "shell_fixture.h"

#include <QLineEdit>
#include <functional>

namespace {

// Each entry names a line edit by objectName and gives a way to get its window. At 40000
// characters the text is longer than QLineEdit's default maxLength of 32767, so a field still at
// the default would be cut short and fail the size check. An input mask would also limit the text,
// so each mask must be empty.
TEST(ShellTextFields, HaveNoLengthLimit) {
    shelltest::ShellState state;
    const struct {
        const char* field;
        std::function<QWidget*()> window;
    } cases[] = {
        {"tfUsername", [] { return splashScreen::instance(); }},
        {"tfPassword", [] { return splashScreen::instance(); }},
        {"txtEmail", [] { return Support::instance(); }},
        {"txtPathDocs", [] { return PathSaveDocsWin::instance(); }},
        {"txtMarginTopPrint", [] { return PathSaveDocsWin::instance(); }},
        {"txtMarginBottomPrint", [] { return PathSaveDocsWin::instance(); }},
        {"txtMarginLeftPrint", [] { return PathSaveDocsWin::instance(); }},
        {"txtMarginRightPrint", [] { return PathSaveDocsWin::instance(); }},
        {"txtValuta", [] { return PathSaveDocsWin::instance(); }},
        {"txtPrintRes", [] { return PathSaveDocsWin::instance(); }},
        {"txtPathInstall", [] { return ConfTesvikWin::instance(); }},
    };
    const QString longText(40000, QLatin1Char('a'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // findChild looks fields up by objectName, so a renamed field shows up here as the ASSERT
        // failing for that case.
        auto* field = c.window()->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->inputMask().isEmpty());
        field->setText(longText);
        EXPECT_EQ(field->text().size(), longText.size());
        // Cleared so the long text does not stay in a window that later cases get back from
        // instance().
        field->clear();
    }
}

} // namespace
