/*
 * Draws one contact row, for a parent or a teacher, with a head picture, labels and either an
 * arrow or a check button at the right. The model setters store the record, fill the labels and
 * lay the row out again. Taps on the picture are caught by an event filter and open the large
 * image, while the check button flips its own state and tells the delegate.
 */
#include "messages/ParentsContactsCell.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "ui/CellLabel.h"
#include "ui/DrawnPicture.h"
#include "ui/PictureOverlayOpener.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace
{
constexpr int kHead = 50;

QPixmap arrowPicture(bool open)
{
    // The open arrow points down, with its tip at (10, 13); the closed one points right, with its
    // tip at (13, 10).
    return DrawnPicture::make(QSize(20, 20), [open](QPainter& p) {
        p.setPen(QPen(Theme::kTextTertiary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (open) {
            p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(10, 13), QPointF(15, 8)}));
        } else {
            p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(13, 10), QPointF(8, 15)}));
        }
    });
}
} // namespace

ParentsContactsCell::ParentsContactsCell(QWidget* parent)
    : TableViewCell(kIdentifier, Style::Default, parent)
{
    QWidget* content = contentView();
    m_icomImg = new ImageView(content);
    m_icomImg->setObjectName(QStringLiteral("icomImg"));
    m_icomImg->setContentMode(ImageView::ContentMode::AspectFill);
    // Half of the picture's side of 50 gives a radius of 25, which makes it a circle.
    m_icomImg->setCornerRadius(kHead / 2.0);
    m_icomImg->setCursor(Qt::PointingHandCursor);
    m_icomImg->installEventFilter(this);
    m_nameLbl = CellLabel::make(content, "nameLbl", Theme::kFontBody, Theme::kTextPrimary);
    m_teacherNameLbl =
        CellLabel::make(content, "teacherNameLbl", Theme::kFontBody, Theme::kTextPrimary);
    m_positionLbl =
        CellLabel::make(content, "positionLbl", Theme::kFontDetail, Theme::kTextSecondary);
    m_phoneNumLbl =
        CellLabel::make(content, "phoneNumLbl", Theme::kFontDetail, Theme::kTextTertiary);
    m_statusBtn = new Button(content);
    m_statusBtn->setObjectName(QStringLiteral("statusBtn"));
    m_statusBtn->setImage(arrowPicture(false));
    m_statusBtn->setImage(arrowPicture(true), Button::ControlState::Selected);
    // The arrow only displays the state: clicks pass through it to what lies beneath, so a tap
    // there counts as a tap on the row.
    m_statusBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedBtn = new Button(content);
    m_selectedBtn->setObjectName(QStringLiteral("selectedBtn"));
    m_selectedBtn->setImage(imageNamed(QStringLiteral("All_check_flag_off")));
    m_selectedBtn->setImage(imageNamed(QStringLiteral("All_check_flag_on")),
                            Button::ControlState::Selected);
    m_selectedBtn->hide();
    connect(m_selectedBtn, &Button::clicked, this, &ParentsContactsCell::selectedBtnSelected);
    setSelectionStyle(SelectionStyle::None);
    setHead(QString());
}

// The arrow and the check button take the same place at the right edge, so exactly one of them is
// made visible.
void ParentsContactsCell::setChoosing(bool choosing)
{
    m_choosing = choosing;
    m_selectedBtn->setVisible(choosing);
    m_statusBtn->setVisible(!choosing);
}

void ParentsContactsCell::setModel(const ParentContactsInfoModel& model)
{
    m_model = model;
    // A reused cell can still hold a teacher from before; this flag tells showBigImage which of
    // the two records is current.
    m_hasTeacher = false;
    setHead(model.img);
    m_nameLbl->setText(model.genearch_name);
    m_positionLbl->setText(model.child_name);
    m_phoneNumLbl->setText(model.tel);
    m_teacherNameLbl->hide();
    layoutSubviews();
}

// Show type 0 centres the name alone beside the phone number, and type 1 puts the role below the
// name. With another value the labels keep their earlier texts. Labels of the unused layout are
// hidden and not shown again here, so one cell should keep to one layout.
void ParentsContactsCell::setTeacherContactsModel(const TeacherContactsInfo& model)
{
    m_teacher = model;
    m_hasTeacher = true;
    setHead(model.img);
    if (m_showType == 0) {
        m_teacherNameLbl->setText(model.real_name);
        m_phoneNumLbl->setText(model.tel);
        m_nameLbl->hide();
        m_positionLbl->hide();
    } else if (m_showType == 1) {
        m_nameLbl->setText(model.real_name);
        m_positionLbl->setText(model.roletype);
        m_phoneNumLbl->setText(model.tel);
        m_teacherNameLbl->hide();
    }
    layoutSubviews();
}

void ParentsContactsCell::setRightInset(int inset)
{
    if (m_rightInset != inset) {
        m_rightInset = inset;
        layoutSubviews();
    }
}

void ParentsContactsCell::changeState()
{
    setOpen(!m_isSelected);
}

// Sets the state outright, so repeating a call changes nothing, whereas changeState flips it. The
// separator is visible only while the row is closed.
void ParentsContactsCell::setOpen(bool open)
{
    m_isSelected = open;
    m_statusBtn->setSelected(open);
    setSeparatorVisible(!open);
}

void ParentsContactsCell::showBigImage()
{
    const QString img = m_hasTeacher ? m_teacher.img : m_model.img;
    if (img.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("没有大图"));
        return;
    }
    PictureOverlayOpener::showHeaderImageWithUrl(m_icomImg, img);
}

void ParentsContactsCell::selectedBtnSelected()
{
    // The state flips before the delegate is called, so the delegate reads the new choice from the
    // button.
    m_selectedBtn->setSelected(!m_selectedBtn->isSelected());
    if (m_delegate) {
        m_delegate->parentContactsCell(this, m_selectedBtn);
    }
}

// The named picture wins if it can be found. The drawn one is made once, on first need, and kept
// for all cells.
QImage ParentsContactsCell::defaultHead()
{
    const QPixmap named = imageNamed(QStringLiteral("ParentMain_Me_defaulthead"));
    if (!named.isNull()) {
        return named.toImage();
    }
    static const QImage drawn = [] {
        // The image is 100 by 100 pixels, twice the shown size, and the coordinates below are in
        // those pixels. The body's ellipse runs from 62 to 122, so the lower edge cuts it off at
        // the shoulders.
        QImage image(QSize(kHead, kHead) * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Theme::kPlaceholder);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(50, 38), 18, 18);
        p.drawEllipse(QRectF(18, 62, 64, 60));
        return image;
    }();
    return drawn;
}

void ParentsContactsCell::setHead(const QString& img)
{
    if (img.isEmpty()) {
        // Starting a load with an empty address replaces the one begun for the row's previous
        // contact, whose picture could otherwise arrive over the default head.
        WebImageLoading::beginLoad(m_icomImg,
                                   QUrl()); // a late picture of the reused row is dropped
        m_icomImg->setImage(defaultHead());
        return;
    }
    WebImageLoading::setImageWithURL(m_icomImg, QUrl(img), defaultHead());
}

// Everything at the right is measured from the right inset, so a larger inset moves the phone
// number and both buttons left and narrows the names. At a width of 375 and no inset, right is
// 345: the phone number spans 225 to 339, the arrow starts at 351 and the check button at 347, so
// they do not overlap.
void ParentsContactsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_icomImg->setGeometry(kMargin, (h - kHead) / 2, kHead, kHead);
    const int textLeft = kMargin + kHead + 12;
    const int right = w - m_rightInset - 30;
    const int phoneWidth = 120;
    // Name and second line sit around the middle: at a height of 70 they span 9 to 33 and 37 to
    // 59.
    m_nameLbl->setGeometry(textLeft, h / 2 - 26, right - textLeft - phoneWidth, 24);
    m_positionLbl->setGeometry(textLeft, h / 2 + 2, right - textLeft - phoneWidth, 22);
    m_teacherNameLbl->setGeometry(textLeft, (h - 24) / 2, right - textLeft - phoneWidth, 24);
    m_phoneNumLbl->setGeometry(right - phoneWidth, (h - 22) / 2, phoneWidth - 6, 22);
    m_phoneNumLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusBtn->setGeometry(w - m_rightInset - 24, (h - 24) / 2, 24, 24);
    m_selectedBtn->setGeometry(w - m_rightInset - 28, (h - 28) / 2, 28, 28);
}

bool ParentsContactsCell::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left release opens the picture; releases of other buttons go on to the base class.
    if (watched == m_icomImg && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showBigImage();
        return true;
    }
    // A press of any button stops here, so the row below does not see the start of a tap.
    if (watched == m_icomImg && event->type() == QEvent::MouseButtonPress) {
        return true; // the picture's tap is its own, not the row's
    }
    return TableViewCell::eventFilter(watched, event);
}
