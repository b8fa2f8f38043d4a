#pragma once
// The look every navigation bar takes: a background image (stretched between cap insets or
// tiled), the tint of its buttons and the colour and font of its title. Set once at launch;
// bars made afterwards take it as they are first shown, bars already shown at once.
#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPixmap>
#include <QString>

class NavigationBar;

class NavigationBarAppearance : public QObject
{
    Q_OBJECT
public:
    static NavigationBarAppearance& appearance();

    // A resource path (":/images/All_header.png") and the insets that stay unstretched.
    void setBackgroundImage(const QString& resourcePath, const QMargins& capInsets);
    void setTintColor(const QColor& color);
    void setTitleTextAttributes(const QColor& color, int pointSize, bool bold);

    // The style rules the look adds to a bar's own.
    QString styleSheet() const;
    void applyTo(NavigationBar* bar) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NavigationBarAppearance() = default;
    void changed();

    bool m_installed = false;
    QString m_image;
    mutable QPixmap m_pixmap;
    QMargins m_capInsets;
    QColor m_tint;
    QColor m_titleColor;
    int m_titlePointSize = 0;
    bool m_titleBold = false;
};
