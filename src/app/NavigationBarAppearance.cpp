#include "app/NavigationBarAppearance.h"

#include "platform/NavigationBar.h"

#include <QApplication>
#include <QEvent>

namespace
{
const char* const kAppliedProperty = "lp_appearanceSheet";
}

NavigationBarAppearance& NavigationBarAppearance::appearance()
{
    static NavigationBarAppearance* instance = new NavigationBarAppearance();
    return *instance;
}

void NavigationBarAppearance::setBackgroundImage(const QString& resourcePath,
                                                 const QMargins& capInsets)
{
    m_image = resourcePath;
    m_capInsets = capInsets;
    changed();
}

void NavigationBarAppearance::setTintColor(const QColor& color)
{
    m_tint = color;
    changed();
}

void NavigationBarAppearance::setTitleTextAttributes(const QColor& color, int pointSize, bool bold)
{
    m_titleColor = color;
    m_titlePointSize = pointSize;
    m_titleBold = bold;
    changed();
}

QString NavigationBarAppearance::styleSheet() const
{
    QString sheet;
    if (!m_image.isEmpty()) {
        // The border widths make the caps show at their own size; the middle is tiled.
        sheet += QStringLiteral("NavigationBar { border-image: url(%1) %2 %3 %4 %5 repeat;"
                                " border-width: %2px %3px %4px %5px; }")
                     .arg(m_image)
                     .arg(m_capInsets.top())
                     .arg(m_capInsets.right())
                     .arg(m_capInsets.bottom())
                     .arg(m_capInsets.left());
    }
    if (m_tint.isValid()) {
        sheet += QStringLiteral("NavigationBar QToolButton { color: %1; }").arg(m_tint.name());
    }
    if (m_titleColor.isValid() || m_titlePointSize > 0) {
        sheet += QStringLiteral("QLabel#navigationTitle {");
        if (m_titleColor.isValid()) {
            sheet += QStringLiteral(" color: %1;").arg(m_titleColor.name());
        }
        // Points of the phone's screen are pixels of our 375-wide window.
        if (m_titlePointSize > 0) {
            sheet += QStringLiteral(" font-size: %1px;").arg(m_titlePointSize);
        }
        sheet += m_titleBold ? QStringLiteral(" font-weight: bold; }")
                             : QStringLiteral(" font-weight: normal; }");
    }
    return sheet;
}

void NavigationBarAppearance::applyTo(NavigationBar* bar) const
{
    // The bar's own rules stay; ours come after them and win where both speak.
    QString base = bar->styleSheet();
    const QString previous = bar->property(kAppliedProperty).toString();
    if (!previous.isEmpty() && base.endsWith(previous)) {
        base.chop(previous.size());
    }
    const QString sheet = styleSheet();
    bar->setProperty(kAppliedProperty, sheet);
    bar->setStyleSheet(base + sheet);
}

bool NavigationBarAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        if (auto* bar = qobject_cast<NavigationBar*>(watched)) {
            applyTo(bar);
        }
    }
    return false;
}

void NavigationBarAppearance::changed()
{
    if (!m_installed && qApp) {
        qApp->installEventFilter(this);
        m_installed = true;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<NavigationBar*>(widget);
            bar && bar->testAttribute(Qt::WA_WState_Polished)) {
            applyTo(bar);
        }
    }
}
