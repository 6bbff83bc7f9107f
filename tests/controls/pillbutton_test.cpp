// The pill button: rows of its menu, mouse tracking, events and painting.
#include "controls/qeditpillbutton.h"
#include "framework/uiservice.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

void send(QWidget* w, QEvent::Type type, QPoint pos) {
    // Moves carry no changed button, while presses and releases carry the left one. The
    // held-buttons set includes the left button except on release, when it is empty, as a real
    // press, drag and release would report.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Counts ButtonAction signals and records the text and tag of each MenuAction, in the order they
// arrive.
struct Counting {
    int actions = 0;
    QStringList menuTexts;
    QVariantList menuTags;
    void attach(QEDITpillButton& b) {
        QObject::connect(&b, &QEDITpillButton::ButtonAction, [this] { ++actions; });
        QObject::connect(&b, &QEDITpillButton::MenuAction, [this](const QString& t, const QVariant& tag) {
            menuTexts << t;
            menuTags << tag;
        });
    }
};

// Grabs the widget as drawn and converts it to 32-bit ARGB, so pixels compare as plain QRgb
// values.
QImage render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

TEST(QEDITpillButton, RowIndexesRunToTheLastIndex) {
    QEDITpillButton b;
    // ListCount returns the last row index: an empty button reports -1 and a button with three
    // rows reports 2.
    EXPECT_EQ(b.ListCount(), -1);
    b.InsertRow(0, "mai");          // no rows: no index is accepted
    EXPECT_EQ(b.ListCount(), -1);
    EXPECT_EQ(b.List(0), QString());
    b.AddRow("Uno", QImage(), 1);
    EXPECT_EQ(b.ListCount(), 0);
    b.AddRow("Due", QImage(), 2);
    b.AddRow("Tre", QImage(), 3);
    EXPECT_EQ(b.ListCount(), 2);
    EXPECT_EQ(b.List(0), "Uno");
    EXPECT_EQ(b.List(2), "Tre");
    EXPECT_EQ(b.List(3), QString());
    EXPECT_EQ(b.List(-1), QString());
    EXPECT_FALSE(b.RowTag(3).isValid());
    EXPECT_TRUE(b.Icon(5).isNull());
    // Index 3 is one past the last index, 2, so InsertRow refuses it and the count stays 2.
    b.InsertRow(3, "fuori");        // appending goes through AddRow
    EXPECT_EQ(b.ListCount(), 2);
    // Inserting at index 2 shifts "Tre" and its tag 3 down to index 3.
    b.InsertRow(2, "Due e mezzo", QImage(), 25);
    EXPECT_EQ(b.ListCount(), 3);
    EXPECT_EQ(b.List(2), "Due e mezzo");
    EXPECT_EQ(b.RowTag(3), QVariant(3));
    // The first RemoveRow(3) takes "Tre" away. The second is then out of range and changes
    // nothing.
    b.RemoveRow(3);
    EXPECT_EQ(b.ListCount(), 2);
    EXPECT_EQ(b.List(2), "Due e mezzo");
    b.RemoveRow(3);
    EXPECT_EQ(b.ListCount(), 2);
    b.setList(0, "Primo");
    b.setRowTag(1, "due");
    QImage icon(16, 16, QImage::Format_ARGB32);
    b.setIcon(1, icon);
    // setList on index 7, beyond the last index, leaves the existing rows as they were.
    b.setList(7, "x");
    EXPECT_EQ(b.List(0), "Primo");
    EXPECT_EQ(b.RowTag(1), QVariant("due"));
    EXPECT_FALSE(b.Icon(1).isNull());
    // Dividers are rows whose text is "-" and whose tag is invalid. InsertDivider(0) puts one
    // ahead of "Primo", and AddDivider puts one at the end.
    b.AddDivider();
    b.InsertDivider(0);
    EXPECT_EQ(b.List(0), "-");
    EXPECT_EQ(b.List(b.ListCount()), "-");
    EXPECT_FALSE(b.RowTag(0).isValid());
}

TEST(QEDITpillButton, OpeningSetsHeightAndLoadsTheSharedPictures) {
    QWidget window;
    auto* b = new QEDITpillButton(&window);
    b->setGeometry(10, 10, 100, 19);
    int opened = 0;
    QObject::connect(b, &QEDITpillButton::Open, [&] { ++opened; });
    window.show();
    // Showing the window emits Open once, and the button fixes its height at 18 although 19 was
    // asked for.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(b->height(), 18);
    // Each shared picture is 19 pixels high, one more than the button.
    for (const char* key : {"PopNormLeft", "PopNormMid", "PopNormRightNM", "PopNormRight", "PopDisRight", "MaskLeft",
                            "MaskMid", "MaskRight", "PopClickLeft", "PopClickMid", "PopClickRightNM", "PopClickRight"}) {
        const QImage img = QEDITpillButton::CachedImage(QString::fromLatin1(key));
        EXPECT_FALSE(img.isNull()) << key;
        EXPECT_EQ(img.height(), 19) << key;
    }
    EXPECT_EQ(QEDITpillButton::CachedImage("PopNormRight").width(), 18);
    EXPECT_TRUE(QEDITpillButton::CachedImage("Nessuna").isNull());
    EXPECT_EQ(b->version(), 2.5);
}

TEST(QEDITpillButton, TheSharedPicturesAreOpenedFromTheirFiles) {
    QEDITpillButton b;
    b.ensureOpened();
    struct Case { const char* key; const char* file; int width; };
    const Case cases[] = {
        {"PopNormLeft", "pop-norm-left.jpg", 18},          {"PopNormMid", "pop-norm-mid.jpg", 10},
        {"PopNormRightNM", "pop-norm-right-nomenu.jpg", 18}, {"PopNormRight", "pop-norm-right.jpg", 18},
        {"PopDisRight", "pop-dis-right.jpg", 18},          {"MaskLeft", "mask_left.jpg", 18},
        {"MaskMid", "mask_mid.jpg", 10},                   {"MaskRight", "mask_right.jpg", 18},
        {"PopClickLeft", "pop-click-left.jpg", 18},        {"PopClickMid", "pop-click-mid.jpg", 10},
        {"PopClickRightNM", "pop-click-right-nomenu.jpg", 18}, {"PopClickRight", "pop-click-right.jpg", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // pictureFile maps a file name to the picture's path on disk. Each cached image must equal
        // the file loaded from there. The end pieces are 18 wide and the middle pieces 10.
        const QString path = QEDITpillButton::pictureFile(QString::fromLatin1(c.file));
        const QImage fromFile(path);
        ASSERT_FALSE(fromFile.isNull()) << path.toStdString();
        EXPECT_EQ(fromFile.size(), QSize(c.width, 19));
        EXPECT_EQ(QEDITpillButton::CachedImage(QString::fromLatin1(c.key)), fromFile);
    }
    // The masks: dark where the pill is, light outside its rounded ends.
    const QImage mask = QEDITpillButton::CachedImage("MaskLeft").convertToFormat(QImage::Format_Grayscale8);
    // Inside the mask, (12,9) is near black. The corners (0,0) and (0,18) are near white, outside
    // the rounded end.
    EXPECT_LT(qGray(mask.pixel(12, 9)), 16);
    EXPECT_GT(qGray(mask.pixel(0, 0)), 240);
    EXPECT_GT(qGray(mask.pixel(0, 18)), 240);
}

TEST(QEDITpillButton, PressDragOutBackAndReleaseGivesOneAction) {
    QEDITpillButton b;
    b.resize(100, 18);
    Counting c;
    c.attach(b);
    std::vector<int> looks;
    send(&b, QEvent::MouseButtonPress, {50, 9});
    looks.push_back(b.state());
    send(&b, QEvent::MouseMove, {150, 9});
    looks.push_back(b.state());
    send(&b, QEvent::MouseMove, {60, 9});
    looks.push_back(b.state());
    send(&b, QEvent::MouseButtonRelease, {60, 9});
    looks.push_back(b.state());
    // The look is 1 while the press holds inside. It is 0 when dragged to x 150, beyond the
    // 100-pixel width, 1 again on return to x 60, and 0 after the release.
    EXPECT_EQ(looks, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(c.actions, 1);
    // Dragging is false again once the button is released.
    EXPECT_FALSE(b.Dragging());
}

TEST(QEDITpillButton, ReleaseOutsideRaisesNothing) {
    struct Case { QPoint dragTo; QPoint releaseAt; int lookDuringDrag; };
    // The button is 100 by 18, so x runs from 0 to 99 and y from 0 to 17. At x 100 and at y 18 the
    // button still looks pressed during the drag, yet a release there counts as outside. At x 150
    // or y -1 it already looks normal.
    const Case cases[] = {
        {{150, 9}, {150, 9}, 0},
        {{50, -1}, {50, -1}, 0},
        {{100, 9}, {100, 9}, 1},   // x = W still looks pressed, but a release there is outside
        {{50, 18}, {50, 18}, 1},
    };
    for (const Case& k : cases) {
        QEDITpillButton b;
        b.resize(100, 18);
        Counting c;
        c.attach(b);
        send(&b, QEvent::MouseButtonPress, {50, 9});
        send(&b, QEvent::MouseMove, k.dragTo);
        EXPECT_EQ(b.state(), k.lookDuringDrag);
        send(&b, QEvent::MouseButtonRelease, k.releaseAt);
        EXPECT_EQ(c.actions, 0);
        EXPECT_EQ(b.state(), 0);   // never left looking pressed
    }
}

TEST(QEDITpillButton, PushRaisesTheActionWithoutChangingTheLook) {
    QEDITpillButton b;
    Counting c;
    c.attach(b);
    // Push raises ButtonAction directly, without any mouse press.
    b.Push();
    EXPECT_EQ(c.actions, 1);
    EXPECT_EQ(b.state(), 0);
    // MenuLegacy raises MenuAction with the given text and an invalid tag.
    b.MenuLegacy("Vecchio");
    EXPECT_EQ(c.menuTexts, QStringList{"Vecchio"});
    EXPECT_FALSE(c.menuTags[0].isValid());
}

TEST(QEDITpillButton, MenuButton) {
    // For this scope, menus are shown through ScopedRecordingUi, which records each menu's texts
    // in lastMenu and answers with the index held in menuReply.
    fw::ScopedRecordingUi ui;
    QEDITpillButton b;
    b.resize(120, 18);
    b.setHasMenu(true);
    b.AddRow("Apri", QImage(), 10);
    b.AddRow("Chiudi", QImage(), QStringLiteral("c"));
    b.AddDivider();
    Counting c;
    c.attach(b);

    ui->menuReply = 1;
    send(&b, QEvent::MouseButtonPress, {30, 9});
    // menuReply 1 picks the second entry, "Chiudi", so its text and its tag "c" arrive through
    // MenuAction.
    send(&b, QEvent::MouseButtonRelease, {30, 9});
    EXPECT_EQ(ui->lastMenu, (QStringList{"Apri", "Chiudi", "-"}));   // a separator at the end
    EXPECT_EQ(c.menuTexts, QStringList{"Chiudi"});
    EXPECT_EQ(c.menuTags[0], QVariant("c"));
    EXPECT_EQ(c.actions, 0);         // a menu button never acts from the mouse
    EXPECT_EQ(b.state(), 0);

    ui->menuReply = -1;              // the menu closed without a choice
    // A press alone brings up the menu. With no choice made, MenuAction stays silent, yet Push
    // below still raises ButtonAction on a menu button.
    send(&b, QEvent::MouseButtonPress, {30, 9});
    EXPECT_EQ(c.menuTexts.size(), 1);
    b.Push();
    EXPECT_EQ(c.actions, 1);

    QEDITpillButton empty;
    empty.setHasMenu(true);
    send(&empty, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(ui->lastMenu.isEmpty());
}

TEST(QEDITpillButton, MenuPosition) {
    QEDITpillButton b;
    const QPoint mouse(400, 300);
    // With no menuY set, the menu position is the mouse position passed in.
    EXPECT_EQ(b.menuPosition(mouse), mouse);
    b.menuY = 5;
    // Once menuY is set, the position is that y at the button's left edge, mapped to screen
    // coordinates.
    EXPECT_EQ(b.menuPosition(mouse), b.mapToGlobal(QPoint(0, 5)));
}

TEST(QEDITpillButton, PaintingGeometryAndCaption) {
    QWidget window;
    window.setAutoFillBackground(true);
    // A pure green window background makes plain which pixels the button leaves undrawn.
    window.setPalette(QPalette(QColor(0x00FF00)));
    auto* b = new QEDITpillButton(&window);
    b->setGeometry(0, 0, 100, 19);
    window.show();
    ASSERT_EQ(b->height(), 18);
    QImage img = render(*b);
    // Rounded ends let the window show through; the body covers it.
    const QRgb green = qRgb(0, 255, 0);
    // The corners (0,0), (99,0) and (99,17) show green through the rounded ends. The middle, the
    // points (14,9) and (90,9) inside the ends, and the top edge at x 50 are all covered.
    EXPECT_EQ(img.pixel(0, 0), green);
    EXPECT_EQ(img.pixel(99, 0), green);
    EXPECT_EQ(img.pixel(99, 17), green);
    EXPECT_NE(img.pixel(50, 9), green);
    EXPECT_NE(img.pixel(14, 9), green);
    EXPECT_NE(img.pixel(90, 9), green);
    EXPECT_NE(img.pixel(50, 0), green);

    // The pressed look differs from the normal one.
    const QRgb normal = img.pixel(50, 9);
    send(b, QEvent::MouseButtonPress, {50, 9});
    img = render(*b);
    EXPECT_NE(img.pixel(50, 9), normal);
    send(b, QEvent::MouseButtonRelease, {50, 9});

    // A disabled button without menu differs from an enabled one only in the caption.
    b->setCaption("Modifica");
    const QImage enabled = render(*b);
    b->setEnabled(false);
    const QImage disabled = render(*b);
    b->setEnabled(true);
    // Counts the pixels that differ between the enabled and disabled drawings. It also counts,
    // separately, those outside the x 20 to 80 band that the short caption occupies.
    int differing = 0, outsideCaption = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 100; ++x)
            if (enabled.pixel(x, y) != disabled.pixel(x, y)) {
                ++differing;
                if (x < 20 || x > 80) ++outsideCaption;
            }
    EXPECT_GT(differing, 10);
    EXPECT_EQ(outsideCaption, 0);

    // A menu button's right end carries the marker, greyed when disabled.
    b->setCaption(QString());
    const QImage plain = render(*b);
    b->setHasMenu(true);
    const QImage menu = render(*b);
    b->setEnabled(false);
    const QImage menuDisabled = render(*b);
    bool markerDiffers = false;
    // The right end piece is 18 wide, so in a 100-wide button it starts at x 100 - 18 = 82. The
    // menu marker must change something there and nothing to the left of it on row 9.
    for (int x = 82; x < 100; ++x)
        for (int y = 0; y < 18; ++y) markerDiffers |= plain.pixel(x, y) != menu.pixel(x, y);
    EXPECT_TRUE(markerDiffers);
    // The point (89,8) lies inside the marker and changes colour when the button is disabled.
    EXPECT_NE(menu.pixel(89, 8), menuDisabled.pixel(89, 8));
    for (int x = 0; x < 82; ++x) ASSERT_EQ(plain.pixel(x, 9), menu.pixel(x, 9)) << x;
}

TEST(QEDITpillButton, CaptionPlacementAndDot) {
    QWidget window;
    auto* b = new QEDITpillButton(&window);
    b->setGeometry(0, 0, 100, 19);
    window.show();
    b->setCaption(QStringLiteral("Una didascalia molto più larga del bottone"));
    // Wider than the button: centred, so cut at both ends.
    QImage img = render(*b);
    // A pixel counts as caption ink when it is fully opaque and darker than grey 110. Rows 2 to 15
    // are searched.
    auto darkIn = [&](const QImage& im, int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = 2; y < 16; ++y)
                if (qAlpha(im.pixel(x, y)) == 255 && qGray(im.pixel(x, y)) < 110) return true;
        return false;
    };
    // A caption wider than the button is centred, so its text reaches into the left end as far as
    // x 3 to 12.
    EXPECT_TRUE(darkIn(img, 3, 12));
    b->setHasMenu(true);
    img = render(*b);
    EXPECT_FALSE(darkIn(img, 3, 13));   // a menu button's caption starts at x 14
    EXPECT_TRUE(darkIn(img, 14, 20));

    b->setCaption(QString());
    b->setHasColorDot(true);
    b->setDotColor(QColor(0xFF0000));
    img = render(*b);
    // With an empty caption, the colour dot is drawn at (10,9) in the given red.
    EXPECT_EQ(QColor(img.pixel(10, 9)), QColor(0xFF0000));
    EXPECT_EQ(b->DotColor(), QColor(0xFF0000));
    EXPECT_TRUE(b->hasColorDot());
}

TEST(QEDITpillButton, RenderToPng) {
    QWidget window;
    window.resize(300, 140);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(0xEC, 0xEC, 0xEC)));
    // Makes one 120-wide button per row of the picture, each 25 pixels below the last, with the
    // given caption, menu, enabled and dot settings.
    auto make = [&](int y, const QString& caption, bool menu, bool enabled, bool dot) {
        auto* b = new QEDITpillButton(&window);
        b->setGeometry(10, y, 120, 19);
        b->setCaption(caption);
        b->setHasMenu(menu);
        b->setEnabled(enabled);
        b->setHasColorDot(dot);
        b->setDotColor(QColor(0x2E75D8));
        return b;
    };
    make(10, "Modifica", false, true, false);
    make(35, "Cancella", false, false, false);
    make(60, "Azioni", true, true, false);
    make(85, "Azioni", true, false, true);
    auto* pressed = make(110, "Nuovo", false, true, false);
    window.show();
    // The last button is pressed before the grab, so the picture shows the pressed look. The
    // release afterwards returns it to normal.
    send(pressed, QEvent::MouseButtonPress, {50, 9});
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save("/tmp/ostrivo_pillbutton.png"));
    EXPECT_TRUE(shot.scaled(shot.size() * 3).save("/tmp/ostrivo_pillbutton_x3.png"));
    send(pressed, QEvent::MouseButtonRelease, {50, 9});
}
