/*
 * Builds a class tile from child widgets and turns taps on it into calls to one delegate.
 * setClassModel creates the picture, name, check box and two invisible buttons, which feed press
 * with type 0 or 1. press flips the selection for type 1 through setSelected, then hands the tile
 * and the type to the delegate. The count label lives apart from the rest: setClassNumber replaces
 * it, and clearing the selection removes it.
 */
#include "growth/record/GrowthClassTileView.h"

#include "growth/record/GrowthPictures.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "ui/ViewDecorations.h"

#include <QLabel>
#include <QPushButton>

namespace
{
const QColor kAccent(47, 186, 204);
}

GrowthClassTileView::GrowthClassTileView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    ViewDecorations::setShadow(this);
}

void GrowthClassTileView::setClassModel(const HomeworkClassModel& model)
{
    m_classModel = model;
    setObjectName(QStringLiteral("classTile_%1").arg(model.class_id));
    const int w = width();
    const int h = height();
    const int pw = w / 3;
    // Multiplying before dividing keeps the 97:76 shape in integers; 76 / 97 alone would be 0. A
    // tile 100 wide gives pw 33 and ph 33 * 76 / 97 = 25.
    const int ph = pw * 76 / 97;
    auto* picture = new ImageView(this);
    picture->setImage(
        GrowthPictures::named(QStringLiteral("GrowthProcess_class"), {pw, ph}).toImage());
    picture->setGeometry(w / 2 - 5 - pw / 2, h / 2 - 5 - ph / 2, pw, ph);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("classNameLabel"));
    name->setTextFormat(Qt::PlainText);
    name->setText(model.grade_name + model.class_name);
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPixelSize(15);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, kAccent);
    name->setPalette(palette);
    name->setGeometry(0, h - 25, w - 5, 25);
    m_checkBox = new Button(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_checkBox->setImage(
        GrowthPictures::named(QStringLiteral("GrowthProcess_checkbox-off"), {15, 15}));
    m_checkBox->setImage(
        GrowthPictures::named(QStringLiteral("GrowthProcess_checkbox-on"), {15, 15}),
        Button::ControlState::Selected);
    m_checkBox->setGeometry(w - 18, 3, 15, 15);
    m_checkBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The covers are created last, so they lie above the picture, name and check box and take the
    // taps there. Together they span the tile without overlapping: the right 25 pixels toggle, the
    // rest opens.
    auto cover = [this](const QString& name, const QRect& frame, int type) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        button->setGeometry(frame);
        connect(button, &QPushButton::clicked, this, [this, type] { press(type); });
    };
    cover(QStringLiteral("openButton"), QRect(0, 0, w - 25, h), 0);
    cover(QStringLiteral("checkButton"), QRect(w - 25, 0, 25, h), 1);
}

void GrowthClassTileView::press(int type)
{
    // Without a delegate a tap does nothing at all, so the check box does not toggle either.
    if (!m_delegate) {
        return;
    }
    if (type == 1) {
        // The flip comes before the call, so the delegate already reads the new state from
        // isSelected().
        setSelected(!m_selected);
    }
    m_delegate(this, type);
}

void GrowthClassTileView::setSelected(bool selected)
{
    m_selected = selected;
    // The box exists only once setClassModel has run; until then just the flag is kept.
    if (m_checkBox) {
        m_checkBox->setSelected(selected);
    }
    if (!selected) {
        deleNumberLabel();
    }
}

void GrowthClassTileView::setClassNumber(int selectedNumber, int allNumber)
{
    // The old label goes first, so the early return below also clears a count that no longer
    // applies. With 3 of 40 the label reads "3/40"; with 0 or 40 of 40 there is none.
    deleNumberLabel();
    if (selectedNumber == 0 || selectedNumber == allNumber) {
        return;
    }
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberLabel->setText(QStringLiteral("%1/%2").arg(selectedNumber).arg(allNumber));
    QFont font = m_numberLabel->font();
    font.setPixelSize(12);
    m_numberLabel->setFont(font);
    QPalette palette = m_numberLabel->palette();
    palette.setColor(QPalette::WindowText, kAccent);
    m_numberLabel->setPalette(palette);
    m_numberLabel->setGeometry(5, 0, int(width() / 1.5), 20);
    m_numberLabel->show();
}

void GrowthClassTileView::deleNumberLabel()
{
    // The QPointer becomes null when the label dies, so calling this again, or with no label, is
    // harmless.
    delete m_numberLabel;
}
