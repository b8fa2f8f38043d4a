#pragma once
// A plain button with a title, an image and a background picture per control state (normal,
// highlighted, selected, disabled) and an explicit selected flag that screens toggle.
#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPixmap>

class QPainter;

class Button : public QAbstractButton
{
    Q_OBJECT
public:
    enum class ControlState { Normal, Highlighted, Selected, Disabled };

    explicit Button(QWidget* parent = nullptr);

    void setTitle(const QString& title, ControlState state = ControlState::Normal);
    // The title given for state, or a null QString when none was.
    QString titleForState(ControlState state) const;
    void setTitleColor(const QColor& color, ControlState state = ControlState::Normal);
    void setImage(const QPixmap& image, ControlState state = ControlState::Normal);
    QPixmap imageForState(ControlState state) const;
    void setBackgroundImage(const QPixmap& image, ControlState state = ControlState::Normal);
    QPixmap backgroundImageForState(ControlState state) const;
    // The edges of the background pictures that stay unscaled when the button stretches them
    // (a rounded plate's corners stay round at any size); none by default, and a picture then
    // stretches whole.
    void setBackgroundCapInsets(const QMargins& insets);
    QMargins backgroundCapInsets() const { return m_backgroundCaps; }

    // What the button shows now: the value of the current state, else the normal one.
    QString currentTitle() const;
    QPixmap currentImage() const;
    ControlState currentState() const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return isDown(); }

    void setContentHorizontalAlignment(Qt::Alignment alignment);
    // Shrinks the title font (down to 8 pt) so the title fits the button's width.
    void setAdjustsFontSizeToFitWidth(bool adjusts);

    QSize sizeHint() const override;

    // Where the picture and the title are drawn now; null when the button centres them itself.
    QRect imageRect() const { return imageRectForContentRect(rect()); }
    QRect titleRect() const { return titleRectForContentRect(rect()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Buttons with fixed places for picture and title override both; a null rectangle keeps
    // the centred layout.
    virtual QRect imageRectForContentRect(const QRect& contentRect) const;
    virtual QRect titleRectForContentRect(const QRect& contentRect) const;

private:
    QColor currentTitleColor() const;
    qreal imageOpacity() const;
    void paintFixed(QPainter& p, const QPixmap& image, const QString& title, QFont font,
                    const QRect& imageRect, const QRect& titleRect);
    template <typename T> T forState(const QHash<int, T>& values) const;

    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QHash<int, QPixmap> m_images;
    QHash<int, QPixmap> m_backgrounds;
    QMargins m_backgroundCaps;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_selected = false;
    bool m_adjustsFont = false;
};
