/*
 * Edits a handful of settings kept in a preferences file: the folder for saved attachments, four
 * print margins in millimetres, the print resolution in dpi and the currency text. The constructor
 * sets up the window, builds the controls at fixed positions and then fills them in Event_Open.
 * That order is required, because Event_Open writes into the fields. Save checks that a folder was
 * given, writes every field back as a string or a whole number and closes the window. resizeEvent
 * stretches the wide controls and shifts those on the right by the window's growth beyond its
 * design size.
 */
#include "shell/pathsavedocswin.h"

#include "framework/defaultbutton.h"

#include "core/preferences.h"
#include "framework/uiservice.h"
#include "framework/windowregistry.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

// Design size of the window: every fixed coordinate below is laid out for it, and resizeEvent adds
// the difference from it.
constexpr int kWidth = 445;
constexpr int kHeight = 336;
// Top-left corner of the group box in window coordinates; inGroup subtracts it so that the box's
// children can be written in window coordinates.
const QPoint kGroupOrigin(20, 91);
// The preferences file, opened again before every read and every write.
const QString kPrefFile = QStringLiteral("ostrivo.pref");

// A rectangle given in window coordinates, placed inside the group box.
QRect inGroup(int left, int top, int width, int height) {
    // For example, Label2 at window position (30, 121) lands at (10, 30) inside the box.
    return QRect(left - kGroupOrigin.x(), top - kGroupOrigin.y(), width, height);
}

void makeBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

} // namespace

PathSaveDocsWin* PathSaveDocsWin::instance() {
    // Asks the window registry for the window under this name.
    return fw::windows().get<PathSaveDocsWin>(QStringLiteral("PathSaveDocsWin"));
}

PathSaveDocsWin::PathSaveDocsWin(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The window is deleted when closed, so the close at the end of Save also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PathSaveDocsWin"));
    Layout();
    CreateControls();
    Event_Open();
}

void PathSaveDocsWin::Layout() {
    setWindowTitle(QStringLiteral("Altre configurazioni"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    // The maximum is far beyond any screen. The minimum keeps the window at least at its design
    // size, which keeps dw and dh in resizeEvent from going negative.
    setMaximumSize(32000, 32000);
    // Centred on the available area of the primary screen; with no screen, the position is left to
    // the system.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void PathSaveDocsWin::CreateControls() { _CreateControls0(); }

QLabel* PathSaveDocsWin::addLabel(QWidget* parent, const char* name, const QString& text, const QRect& r, bool bold,
                                  Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setAlignment(align);
    if (bold) makeBold(l);
    return l;
}

QLineEdit* PathSaveDocsWin::addField(QWidget* parent, const char* name, const QRect& r) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(r);
    // No length limit (a line edit would otherwise stop at 32767 characters).
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
}

void PathSaveDocsWin::_CreateControls0() {
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    m_label1 = addLabel(this, "Label1", QStringLiteral("Percorso salvataggio allegati:"), QRect(20, 14, 405, 20), true);
    m_txtPathDocs = addField(this, "txtPathDocs", QRect(20, 46, 338, 22));
    m_btnSelectPath = new QPushButton(QStringLiteral("..."), this);
    m_btnSelectPath->setObjectName(QStringLiteral("btnSelectPath"));
    m_btnSelectPath->setGeometry(370, 46, 55, 20);

    m_groupBox1 = new QGroupBox(QStringLiteral("Margini di stampa (Stampa 2):"), this);
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // From (20, 91) the box is 405 wide and 100 high, so its rows at window y 120 and 152 fall at
    // 29 and 61 in box coordinates.
    m_groupBox1->setGeometry(QRect(kGroupOrigin, QSize(405, 100)));
    // Only the caption is bold; the controls inside set their own weight.
    m_groupBox1->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { font-weight: bold; }"));
    QWidget* g = m_groupBox1;
    addLabel(g, "Label2", QStringLiteral("Superiore:"), inGroup(30, 121, 75, 20), true, centred);
    m_txtMarginTopPrint = addField(g, "txtMarginTopPrint", inGroup(117, 120, 55, 22));
    addLabel(g, "Label3", QStringLiteral("mm"), inGroup(188, 121, 25, 20), false);
    // m_rightColumn gathers the six right-hand controls in the same order as rightLefts in
    // resizeEvent, so they can be shifted together.
    m_rightColumn[0] = addLabel(g, "Label6", QStringLiteral("Inferiore:"), inGroup(232, 121, 65, 20), true, centred);
    m_rightColumn[1] = m_txtMarginBottomPrint = addField(g, "txtMarginBottomPrint", inGroup(313, 120, 55, 22));
    m_rightColumn[2] = addLabel(g, "Label7", QStringLiteral("mm"), inGroup(380, 121, 25, 20), false);
    addLabel(g, "Label4", QStringLiteral("Sinistro:"), inGroup(30, 154, 75, 20), true, centred);
    m_txtMarginLeftPrint = addField(g, "txtMarginLeftPrint", inGroup(117, 152, 55, 22));
    addLabel(g, "Label5", QStringLiteral("mm"), inGroup(188, 153, 25, 20), false);
    m_rightColumn[3] = addLabel(g, "Label8", QStringLiteral("Destro:"), inGroup(232, 154, 65, 20), true, centred);
    m_rightColumn[4] = m_txtMarginRightPrint = addField(g, "txtMarginRightPrint", inGroup(313, 153, 55, 22));
    m_rightColumn[5] = addLabel(g, "Label9", QStringLiteral("mm"), inGroup(380, 154, 25, 20), false);

    m_lblPrintRes = addLabel(this, "lblPrintRes", QStringLiteral("Risoluzione: di stampa:"), QRect(20, 203, 164, 20), true);
    m_txtPrintRes = addField(this, "txtPrintRes", QRect(20, 225, 125, 22));
    addLabel(this, "Label10", QStringLiteral("dpi"), QRect(157, 226, 27, 20), true);
    m_lblValuta = addLabel(this, "lblValuta", QStringLiteral("Valuta:"), QRect(345, 203, 56, 20), true);
    m_txtValuta = addField(this, "txtValuta", QRect(345, 225, 80, 22));

    m_label11 = addLabel(this, "Label11",
                         QStringLiteral("Nel 95% dei casi i valori possono essere o 300 o 360. "
                                        "Se non stampa correttamente contatta il supporto."),
                         QRect(20, 255, 255, 71), false, Qt::AlignLeft | Qt::AlignTop);
    m_label11->setWordWrap(true);
    // 12 points in the window's own units, where a point is a pixel.
    QFont small = m_label11->font();
    small.setPixelSize(12);
    m_label11->setFont(small);
    QPalette red = m_label11->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    m_label11->setPalette(red);

    m_btnSave = new QPushButton(QStringLiteral("Salva"), this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSave->setGeometry(345, 296, 80, 20);
    m_btnSave->setDefault(true);

    // Tab runs top to bottom and left to right through the fields and buttons; the labels take no
    // focus.
    setTabOrder(m_txtPathDocs, m_btnSelectPath);
    setTabOrder(m_btnSelectPath, m_txtMarginTopPrint);
    setTabOrder(m_txtMarginTopPrint, m_txtMarginBottomPrint);
    setTabOrder(m_txtMarginBottomPrint, m_txtMarginLeftPrint);
    setTabOrder(m_txtMarginLeftPrint, m_txtMarginRightPrint);
    setTabOrder(m_txtMarginRightPrint, m_txtPrintRes);
    setTabOrder(m_txtPrintRes, m_txtValuta);
    setTabOrder(m_txtValuta, m_btnSave);

    connect(m_btnSelectPath, &QPushButton::clicked, this, &PathSaveDocsWin::btnSelectPath_Action);
    connect(m_btnSave, &QPushButton::clicked, this, &PathSaveDocsWin::btnSave_Action);
}

void PathSaveDocsWin::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Skips any resize that arrives before _CreateControls0 has run; m_btnSave is created after
    // all the controls moved below.
    if (!m_btnSave) return;
    // For example, at 545 by 400 the path field grows to 438 wide, the "..." button moves to x 470
    // and Salva moves to (445, 360).
    const int dw = width() - kWidth;
    const int dh = height() - kHeight;
    m_label1->setGeometry(20, 14, 405 + dw, 20);
    m_txtPathDocs->setGeometry(20, 46, 338 + dw, 22);
    m_btnSelectPath->move(370 + dw, 46);
    m_groupBox1->setGeometry(kGroupOrigin.x(), kGroupOrigin.y(), 405 + dw, 100);
    static const int rightLefts[6] = {232, 313, 380, 232, 313, 380};
    // These controls are children of the group box, so their design x is turned into box
    // coordinates before dw is added; their y stays the same.
    for (int i = 0; i < 6; ++i) m_rightColumn[i]->move(rightLefts[i] - kGroupOrigin.x() + dw, m_rightColumn[i]->y());
    // Only the note grows downward; every other control keeps its height.
    m_label11->setGeometry(20, 255, 255, 71 + dh);
    m_btnSave->move(345 + dw, 296 + dh);
}

void PathSaveDocsWin::keyPressEvent(QKeyEvent* e) {
    // Return presses the default button, as in a dialog.
    if (fw::pressDefaultButton(this, m_btnSave, e)) return;
    QWidget::keyPressEvent(e);
}

void PathSaveDocsWin::Event_Open() {
    core::InitPrefFile(kPrefFile);
    // The second argument of each read is the value shown when the file gives none: an empty
    // folder, margins of 10, 10, 2 and 0 mm, "€" and 300 dpi.
    m_txtPathDocs->setText(core::GetPrefString(QStringLiteral("PathDocs"), QString()));
    m_txtMarginTopPrint->setText(QString::number(core::GetPrefInteger(QStringLiteral("MarginTopPrint"), 10)));
    m_txtMarginBottomPrint->setText(QString::number(core::GetPrefInteger(QStringLiteral("MarginBottomPrint"), 10)));
    m_txtMarginLeftPrint->setText(QString::number(core::GetPrefInteger(QStringLiteral("MarginLeftPrint"), 2)));
    m_txtMarginRightPrint->setText(QString::number(core::GetPrefInteger(QStringLiteral("MarginRightPrint"), 0)));
    m_txtValuta->setText(core::GetPrefString(QStringLiteral("PfValuta"), QStringLiteral("€")));
    m_txtPrintRes->setText(QString::number(core::GetPrefInteger(QStringLiteral("PfPrintRes"), 300)));
}

void PathSaveDocsWin::btnSelectPath_Action() {
    // The trimmed current text goes to the chooser; an empty answer leaves the field unchanged,
    // and a chosen folder is shown with the platform's separators.
    const QString folder = fw::ui().chooseFolder(QStringLiteral("Scegli la cartella dei documenti"),
                                                 m_txtPathDocs->text().trimmed());
    if (folder.isEmpty()) return;
    m_txtPathDocs->setText(QDir::toNativeSeparators(folder));
}

void PathSaveDocsWin::btnSave_Action() {
    // Only the folder is checked, and only for being blank after trimming; it is then stored
    // untrimmed. The number fields are never rejected, because readWholeNumber turns any text into
    // a whole number.
    if (m_txtPathDocs->text().trimmed().isEmpty()) {
        fw::ui().beep();
        fw::ui().message(QStringLiteral("Devi selezionare un percorso valido!"));
        return;
    }
    core::InitPrefFile(kPrefFile);
    core::SetPrefString(QStringLiteral("PathDocs"), m_txtPathDocs->text());
    core::SetPrefInteger(QStringLiteral("MarginTopPrint"), readWholeNumber(m_txtMarginTopPrint->text()));
    core::SetPrefInteger(QStringLiteral("MarginBottomPrint"), readWholeNumber(m_txtMarginBottomPrint->text()));
    core::SetPrefInteger(QStringLiteral("MarginLeftPrint"), readWholeNumber(m_txtMarginLeftPrint->text()));
    core::SetPrefInteger(QStringLiteral("MarginRightPrint"), readWholeNumber(m_txtMarginRightPrint->text()));
    core::SetPrefString(QStringLiteral("PfValuta"), m_txtValuta->text());
    core::SetPrefInteger(QStringLiteral("PfPrintRes"), readWholeNumber(m_txtPrintRes->text()));
    // Runs after all seven Set calls, so the file is written once with every value.
    core::SavePrefFile();
    close();
}

// Skips leading whitespace, reads an optional sign and the leading decimal digits, ignores
// whatever follows and clamps the result to the int range. For example, " -12.7mm" gives -12,
// "abc" and "-" give 0, and "99999999999" gives 2147483647.
int PathSaveDocsWin::readWholeNumber(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Only the whole part counts: the fraction would be dropped anyway.
    double value = 0;
    bool digits = false;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // The value builds up in a double, so a long run of digits cannot overflow an int before
        // it is clamped.
        value = value * 10 + (text.at(i).unicode() - '0');
        digits = true;
        ++i;
    }
    if (!digits) return 0;
    if (negative) value = -value;
    // Clamping before the cast keeps an out-of-range double away from a conversion to int that C++
    // leaves undefined.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
