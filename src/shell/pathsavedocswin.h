#pragma once
// "Altre configurazioni": the folder of the customers' documents, the page
// margins of the second invoice and receipt print, the currency symbol of
// the printed documents and the printing resolution, all kept in the
// preferences store. The fields are loaded when the window opens; "Salva"
// writes every key and saves the preferences file; closing the window
// otherwise discards what was typed.
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PathSaveDocsWin : public QWidget {
    Q_OBJECT
public:
    explicit PathSaveDocsWin(QWidget* parent = nullptr);

    // The single shared instance, created (and loaded) on first use.
    static PathSaveDocsWin* instance();

    QLabel* Label1() const { return m_label1; }
    QLineEdit* txtPathDocs() const { return m_txtPathDocs; }
    QPushButton* btnSelectPath() const { return m_btnSelectPath; }
    QGroupBox* GroupBox1() const { return m_groupBox1; }
    QLineEdit* txtMarginTopPrint() const { return m_txtMarginTopPrint; }
    QLineEdit* txtMarginBottomPrint() const { return m_txtMarginBottomPrint; }
    QLineEdit* txtMarginLeftPrint() const { return m_txtMarginLeftPrint; }
    QLineEdit* txtMarginRightPrint() const { return m_txtMarginRightPrint; }
    QLabel* lblPrintRes() const { return m_lblPrintRes; }
    QLineEdit* txtPrintRes() const { return m_txtPrintRes; }
    QLabel* lblValuta() const { return m_lblValuta; }
    QLineEdit* txtValuta() const { return m_txtValuta; }
    QLabel* Label11() const { return m_label11; }
    QPushButton* btnSave() const { return m_btnSave; }

    void Event_Open();
    void btnSelectPath_Action();
    void btnSave_Action();

    // A typed number as the window stores it: read as a decimal number from
    // the start of the text (leading blanks skipped), 0 when the text does
    // not begin with one; the fraction is dropped and values beyond the
    // 32-bit range are held at its ends.
    static int readWholeNumber(const QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& r, bool bold,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit* addField(QWidget* parent, const char* name, const QRect& r);

    QLabel* m_label1 = nullptr;
    QLineEdit* m_txtPathDocs = nullptr;
    QPushButton* m_btnSelectPath = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    QLineEdit* m_txtMarginTopPrint = nullptr;
    QLineEdit* m_txtMarginBottomPrint = nullptr;
    QLineEdit* m_txtMarginLeftPrint = nullptr;
    QLineEdit* m_txtMarginRightPrint = nullptr;
    QLabel* m_lblPrintRes = nullptr;
    QLineEdit* m_txtPrintRes = nullptr;
    QLabel* m_lblValuta = nullptr;
    QLineEdit* m_txtValuta = nullptr;
    QLabel* m_label11 = nullptr;
    QPushButton* m_btnSave = nullptr;
    QWidget* m_rightColumn[6] = {};
};
