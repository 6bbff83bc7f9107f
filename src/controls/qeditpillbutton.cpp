/*
 * Draws a pill button by stitching left, middle and right slices taken from one picture cache that
 * all buttons share. The cache is loaded when the first button is shown, from files where they
 * open and from drawn artwork where they do not. Menu rows live in three parallel lists; every
 * add, insert and remove keeps them the same length. A left press goes through Event_MouseDown,
 * which either waits for popupMenu's chosen index and resets the look, or starts a press that
 * Event_MouseDrag and Event_MouseUp then follow. m_state picks the normal or clicked slices on
 * each repaint.
 */
#include "controls/qeditpillbutton.h"

#include "framework/uiservice.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Null until LoadResources first runs; after that it points at that function's static hash, which
// lives for the rest of the program.
QHash<QString, QImage>* QEDITpillButton::ImageCache = nullptr;

namespace {

// Height of every slice and of the drawn sample; slices are only stretched sideways, so the pill
// always spans 19 rows whatever the button's height.
constexpr int kSliceHeight = 19;
// Wide enough that the 18-pixel left and right slices and the 10-pixel middle slice starting at x
// 15 can all be cut from one drawing.
constexpr int kSampleWidth = 40;

enum class Marker { None, Dark, Grey };

// The artwork: a pill of the sample width drawn on white, and its mask
// (dark opaque, light transparent) taken from the pill's coverage.
void drawPill(bool pressed, Marker marker, QImage& slice, QImage& mask) {
    QImage art(kSampleWidth, kSliceHeight, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        // Inset by half a pixel so the 1-pixel pen falls on pixel centres; a height of 17 with
        // radius 8.5 gives fully round ends.
        path.addRoundedRect(QRectF(0.5, 0.5, kSampleWidth - 1, 17), 8.5, 8.5);
        QLinearGradient grad(0, 0, 0, 18);
        if (pressed) {
            grad.setColorAt(0, QColor(0xB9, 0xC6, 0xD6));
            grad.setColorAt(1, QColor(0x8F, 0xA2, 0xBB));
            p.setPen(QColor(0x5F, 0x6E, 0x82));
        } else {
            grad.setColorAt(0, QColor(0xFD, 0xFD, 0xFD));
            grad.setColorAt(1, QColor(0xDA, 0xDA, 0xDA));
            p.setPen(QColor(0x8E, 0x8E, 0x8E));
        }
        p.setBrush(grad);
        p.drawPath(path);
        if (marker != Marker::None) {
            // The menu triangle is centred at x 29.5, so it spans x 26 to 33, inside the right
            // slice that is cut from x 22.
            const double cx = kSampleWidth - 10.5;
            QPolygonF tri;
            tri << QPointF(cx - 3.5, 7) << QPointF(cx + 3.5, 7) << QPointF(cx, 11.5);
            const QColor c = marker == Marker::Grey ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x3C, 0x3C, 0x3C);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawPolygon(tri);
        }
    }
    // Flattening onto white gives an opaque slice; the corners outside the pill turn white, and
    // the mask hides them later.
    slice = QImage(kSampleWidth, kSliceHeight, QImage::Format_RGB32);
    slice.fill(Qt::white);
    {
        QPainter p(&slice);
        p.drawImage(0, 0, art);
    }
    mask = QImage(kSampleWidth, kSliceHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kSliceHeight; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        uchar* dst = mask.scanLine(y);
        // Coverage is inverted: a fully covered pixel (alpha 255) becomes 0, and an uncovered one
        // becomes 255.
        for (int x = 0; x < kSampleWidth; ++x) dst[x] = uchar(255 - qAlpha(src[x]));
    }
}

// Left slice: the first 18 columns. Middle slice: 10 flat columns from x 15. Right slice: the last
// 18 columns (x 22 to 40).
QImage leftOf(const QImage& img) { return img.copy(0, 0, 18, kSliceHeight); }
QImage midOf(const QImage& img) { return img.copy(15, 0, 10, kSliceHeight); }
QImage rightOf(const QImage& img) { return img.copy(kSampleWidth - 18, 0, 18, kSliceHeight); }

// The twelve pictures by key and the file each is opened from, in the order
// in which they are loaded.
struct PictureFile {
    const char* key;
    const char* file;
};
// Each key here is also inserted by drawnPictures, so a file that fails to open always has a drawn
// replacement.
const PictureFile kPictureFiles[] = {
    {"PopNormLeft", "pop-norm-left.jpg"},
    {"PopNormMid", "pop-norm-mid.jpg"},
    {"PopNormRightNM", "pop-norm-right-nomenu.jpg"},
    {"PopNormRight", "pop-norm-right.jpg"},
    {"PopDisRight", "pop-dis-right.jpg"},
    {"MaskLeft", "mask_left.jpg"},
    {"MaskMid", "mask_mid.jpg"},
    {"MaskRight", "mask_right.jpg"},
    {"PopClickLeft", "pop-click-left.jpg"},
    {"PopClickMid", "pop-click-mid.jpg"},
    {"PopClickRightNM", "pop-click-right-nomenu.jpg"},
    {"PopClickRight", "pop-click-right.jpg"},
};

// The same artwork drawn here, for a picture whose file cannot be opened.
QHash<QString, QImage> drawnPictures() {
    QHash<QString, QImage> drawn;
    // All five drawings share one outline, so the mask from the plain normal pill serves for every
    // state.
    QImage normNM, normMenu, disMenu, clickNM, clickMenu, maskNM, m1, m2, m3, m4;
    drawPill(false, Marker::None, normNM, maskNM);
    drawPill(false, Marker::Dark, normMenu, m1);
    drawPill(false, Marker::Grey, disMenu, m2);
    drawPill(true, Marker::None, clickNM, m3);
    drawPill(true, Marker::Dark, clickMenu, m4);
    drawn.insert(QStringLiteral("PopNormLeft"), leftOf(normNM));
    drawn.insert(QStringLiteral("PopNormMid"), midOf(normNM));
    drawn.insert(QStringLiteral("PopNormRightNM"), rightOf(normNM));
    drawn.insert(QStringLiteral("PopNormRight"), rightOf(normMenu));
    drawn.insert(QStringLiteral("PopDisRight"), rightOf(disMenu));
    drawn.insert(QStringLiteral("MaskLeft"), leftOf(maskNM));
    drawn.insert(QStringLiteral("MaskMid"), midOf(maskNM));
    drawn.insert(QStringLiteral("MaskRight"), rightOf(maskNM));
    drawn.insert(QStringLiteral("PopClickLeft"), leftOf(clickNM));
    drawn.insert(QStringLiteral("PopClickMid"), midOf(clickNM));
    drawn.insert(QStringLiteral("PopClickRightNM"), rightOf(clickNM));
    drawn.insert(QStringLiteral("PopClickRight"), rightOf(clickMenu));
    return drawn;
}

} // namespace

// Starts 120 by 19; Event_Open fixes the height at 18 when the button is first shown.
QEDITpillButton::QEDITpillButton(QWidget* parent) : QEDITcontrol(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(120, 19);
}

// ---------------------------------------------------------------- rows

void QEDITpillButton::AddRow(const QString& text, const QImage& icon, const QVariant& tag) {
    mList.append(text);
    mIcon.append(icon);
    mTag.append(tag);
}

// Only an existing index (0..ListCount()) is accepted, so this cannot add a row after the last
// one; AddRow does that.
void QEDITpillButton::InsertRow(int index, const QString& text, const QImage& icon, const QVariant& tag) {
    if (!validIndex(index)) return;
    mList.insert(index, text);
    mIcon.insert(index, icon);
    mTag.insert(index, tag);
}

// A divider is a row whose text is "-"; Event_MouseDown raises nothing when it is chosen.
void QEDITpillButton::AddDivider() { AddRow(QStringLiteral("-")); }

void QEDITpillButton::InsertDivider(int index) { InsertRow(index, QStringLiteral("-")); }

QString QEDITpillButton::List(int index) const { return validIndex(index) ? mList[index] : QString(); }

void QEDITpillButton::setList(int index, const QString& text) {
    if (validIndex(index)) mList[index] = text;
}

// All three lists drop the same index, so text, icon and tag stay aligned.
void QEDITpillButton::RemoveRow(int index) {
    if (!validIndex(index)) return;
    mList.removeAt(index);
    mIcon.removeAt(index);
    mTag.removeAt(index);
}

QImage QEDITpillButton::Icon(int index) const { return validIndex(index) ? mIcon[index] : QImage(); }

void QEDITpillButton::setIcon(int index, const QImage& icon) {
    if (validIndex(index)) mIcon[index] = icon;
}

QVariant QEDITpillButton::RowTag(int index) const { return validIndex(index) ? mTag[index] : QVariant(); }

void QEDITpillButton::setRowTag(int index, const QVariant& tag) {
    if (validIndex(index)) mTag[index] = tag;
}

// ---------------------------------------------------------------- properties

void QEDITpillButton::setCaption(const QString& text) {
    mCaption = text;
    repaint();
}

void QEDITpillButton::setHasMenu(bool on) {
    mHasmenu = on;
    repaint();
}

void QEDITpillButton::setHasColorDot(bool on) {
    pHasColoredDot = on;
    repaint();
}

void QEDITpillButton::setDotColor(const QColor& c) {
    pDotColor = c;
    repaint();
}

void QEDITpillButton::MenuLegacy(const QString& text) { emit MenuAction(text, QVariant()); }

QImage QEDITpillButton::CachedImage(const QString& key) {
    if (!ImageCache) return QImage();
    return ImageCache->value(key);
}

void QEDITpillButton::Push() { emit ButtonAction(); }

// ---------------------------------------------------------------- opening

void QEDITpillButton::LoadResources() {
    // Runs once per process: later calls from any button return here and use the first load.
    if (ImageCache) return;
    // A function-local static, so the pointer stored at the end stays valid after this returns.
    static QHash<QString, QImage> cache;
    QHash<QString, QImage> drawn;
    for (const PictureFile& p : kPictureFiles) {
        const QString key = QLatin1String(p.key);
        // Opened from the resource path; a null image means the file could not be read or decoded.
        QImage picture(pictureFile(QLatin1String(p.file)));
        if (picture.isNull()) {
            // The twelve fallbacks are drawn together, and only when the first missing file is
            // met, so a complete set of files draws nothing.
            if (drawn.isEmpty()) drawn = drawnPictures();
            picture = drawn.value(key);
        }
        cache.insert(key, picture);
    }
    ImageCache = &cache;
}

QString QEDITpillButton::pictureFile(const QString& fileName) { return QStringLiteral(":/pictures/") + fileName; }

// The height is fixed before loading so the first paint uses the final size; Open fires only once
// the cache is ready.
void QEDITpillButton::Event_Open() {
    setFixedHeight(18);
    LoadResources();
    emit Open();
}

void QEDITpillButton::ensureOpened() {
    // Makes Event_Open and the Open signal happen once per button, however often it is shown.
    if (m_opened) return;
    m_opened = true;
    Event_Open();
}

void QEDITpillButton::showEvent(QShowEvent* e) {
    QEDITcontrol::showEvent(e);
    ensureOpened();
}

// ---------------------------------------------------------------- painting

QImage QEDITpillButton::renderButton() const {
    const int W = width(), H = height();
    // At least 1 by 1 so that a zero-size widget still gets a valid image, which is returned blank
    // before any slice is used.
    QImage pic(std::max(1, W), std::max(1, H), QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    if (W <= 0 || H <= 0) return pic;
    LoadResources();
    const auto& img = *ImageCache;
    auto slice = [&](const char* key) { return img.value(QLatin1String(key)); };
    // Only state 0 (normal) and state 1 (pressed) draw the pill body.
    if (m_state == 0 || m_state == 1) {
        QImage mask(W, H, QImage::Format_Grayscale8);
        // The mask starts fully light (transparent), so any pixel no mask slice covers stays out
        // of the button.
        mask.fill(255);
        {
            QPainter g(&pic);
            // The middle is scaled from 10 source columns into x 14 to W-2, overlapping both ends;
            // on a 120-wide button it spans 104 pixels.
            const QRect midSource(0, 0, 10, kSliceHeight);
            const QRect midDest(14, 0, W - 16, kSliceHeight);
            if (m_state == 0) {
                g.drawImage(0, 0, slice("PopNormLeft"));
                g.drawImage(midDest, slice("PopNormMid"), midSource);
                // When disabled, only the menu arrow turns grey; without a menu the same normal
                // right end is used either way.
                if (isEnabled()) g.drawImage(W - 18, 0, mHasmenu ? slice("PopNormRight") : slice("PopNormRightNM"));
                else g.drawImage(W - 18, 0, mHasmenu ? slice("PopDisRight") : slice("PopNormRightNM"));
            } else {
                g.drawImage(0, 0, slice("PopClickLeft"));
                g.drawImage(midDest, slice("PopClickMid"), midSource);
                g.drawImage(W - 18, 0, mHasmenu ? slice("PopClickRight") : slice("PopClickRightNM"));
            }
            // The mask is drawn with the picture's geometry, so the two line up pixel for pixel.
            QPainter m(&mask);
            m.drawImage(0, 0, slice("MaskLeft"));
            m.drawImage(midDest, slice("MaskMid"), midSource);
            m.drawImage(W - 18, 0, slice("MaskRight"));
        }
        // Dark opaque, light transparent.
        for (int y = 0; y < H; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(pic.scanLine(y));
            const uchar* ml = mask.constScanLine(y);
            // A mask byte of 0 gives alpha 255 and a byte of 255 gives alpha 0; the colour
            // channels are kept as drawn.
            for (int x = 0; x < W; ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - ml[x]);
        }
    }
    // Caption and dot are drawn after the alpha pass, so the mask does not cut them.
    QPainter g(&pic);
    g.setRenderHint(QPainter::Antialiasing, true);
    renderCaption(g, H);
    renderColorDot(g);
    return pic;
}

void QEDITpillButton::renderCaption(QPainter& g, int height) const {
    const QFont f = smallSystemFont();
    g.setFont(f);
    const QFontMetrics fm(f);
    int x;
    // With a menu the caption is left-aligned, at 14 or at 20 to clear the dot; without one it is
    // centred: a 40-pixel caption on a 120-wide button starts at x 40.
    if (mHasmenu) x = pHasColoredDot ? 20 : 14;
    else x = int(width() / 2.0 - fm.horizontalAdvance(mCaption) / 2.0);
    // The baseline sits half an ascent below the middle: with height 18 and ascent 10 it is 14.
    const double b = height / 2.0 + fm.ascent() / 2.0;
    // A light copy one pixel lower, then the dark or disabled-grey text over it, gives a one-pixel
    // light shadow.
    g.setPen(QColor(230, 230, 230));
    g.drawText(QPointF(x, int(b)), mCaption);
    g.setPen(isEnabled() ? QColor(50, 50, 50) : QColor(137, 137, 137));
    g.drawText(QPointF(x, int(b) - 1), mCaption);
}

void QEDITpillButton::renderColorDot(QPainter& g) const {
    if (!pHasColoredDot) return;
    g.setPen(Qt::NoPen);
    g.setBrush(pDotColor);
    // A filled 10-pixel disc, then a 9-pixel grey ring inset by half a pixel so its pen falls on
    // whole pixels.
    g.drawEllipse(QRectF(5, 4, 10, 10));
    g.setBrush(Qt::NoBrush);
    g.setPen(QColor(148, 148, 148));
    g.drawEllipse(QRectF(5.5, 4.5, 9, 9));
}

void QEDITpillButton::paintEvent(QPaintEvent*) {
    const QImage pic = renderButton();
    QPainter p(this);
    // Rendering off-screen first lets the mask set alpha before anything reaches the widget.
    p.drawImage(0, 0, pic);
}

// ---------------------------------------------------------------- mouse

QStringList QEDITpillButton::Menu() const { return mList; }

QPoint QEDITpillButton::menuPosition(const QPoint& mouseGlobal) const {
    // (0,0) counts as unset and the menu opens at the mouse; a set position is taken in the
    // button's own coordinates.
    if (menuX != 0 || menuY != 0) return mapToGlobal(QPoint(menuX, menuY));
    return mouseGlobal;
}

bool QEDITpillButton::Event_MouseDown(int, int, const QPoint& globalPos) {
    // The pressed look is painted before the menu opens.
    m_state = 1;
    repaint();
    if (mHasmenu) {
        const QStringList items = Menu();
        // The index maps straight into the rows because Menu returns mList; a negative result
        // raises nothing.
        const int chosen = fw::ui().popupMenu(items, menuPosition(globalPos));
        // Indexes out of range and divider rows raise no MenuAction.
        if (chosen >= 0 && chosen < items.size() && items[chosen] != QLatin1String("-"))
            emit MenuAction(mList.value(chosen), mTag.value(chosen));
        m_state = 0;
        repaint();
        // Returning false leaves m_pressHandled false, so the moves and release of this press are
        // ignored.
        return false;
    }
    m_dragging = true;
    // Returning true claims the press, so later moves and the release are passed on.
    return true;
}

void QEDITpillButton::Event_MouseDrag(int x, int y) {
    const bool outside = x < 0 || x > width() || y < 0 || y > height();
    // Leaving the widget shows the normal look; coming back inside while the press lasts shows it
    // pressed again.
    if (outside) {
        m_state = 0;
        repaint();
    } else if (m_dragging) {
        m_state = 1;
        repaint();
    }
}

void QEDITpillButton::Event_MouseUp(int x, int y) {
    // Only a release inside, x from 0 to width()-1 and y from 0 to height()-1, counts as a click.
    if (x >= 0 && x < width() && y >= 0 && y < height()) emit ButtonAction();
    // A release anywhere ends the press: the button never stays pressed.
    m_state = 0;
    m_dragging = false;
    repaint();
}

void QEDITpillButton::mousePressEvent(QMouseEvent* e) {
    // Other buttons clear the flag, so a later release is not taken as part of an earlier left
    // press.
    if (e->button() != Qt::LeftButton) {
        m_pressHandled = false;
        return;
    }
    const QPoint p = e->position().toPoint();
    m_pressHandled = Event_MouseDown(p.x(), p.y(), e->globalPosition().toPoint());
}

void QEDITpillButton::mouseMoveEvent(QMouseEvent* e) {
    // Moves are followed only while the left button is held and the press was claimed.
    if (!m_pressHandled || !(e->buttons() & Qt::LeftButton)) return;
    const QPoint p = e->position().toPoint();
    Event_MouseDrag(p.x(), p.y());
}

void QEDITpillButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressHandled) return;
    // Cleared first, so each claimed press gets at most one release.
    m_pressHandled = false;
    const QPoint p = e->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}
