/*
 * Holds one set of look values and pushes it onto navigation bars. Each setter stores its values
 * and calls changed(), which restyles the bars already polished and puts an event filter on the
 * application once; the filter then catches the Polish event of bars made later. Both paths end in
 * applyTo, which swaps the rules it added last time for the current ones.
 */
#include "app/NavigationBarAppearance.h"

#include "platform/NavigationBar.h"
#include "platform/ResourceImage.h"

#include <QApplication>
#include <QEvent>

namespace
{
// Dynamic property in which a bar remembers the rules appended last, so the next applyTo can cut
// off exactly those.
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
    // A null pixmap makes the next applyTo load the new path; with an empty path it stays null.
    m_pixmap = QPixmap();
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
    if (m_tint.isValid()) {
        sheet += QStringLiteral("NavigationBar QToolButton { color: %1; }").arg(m_tint.name());
    }
    // The weight is written only along with a colour or a size: bold on its own adds no rule.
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
    // With own rules A and added rules B the bar holds A+B; when the look becomes C, B is cut and
    // A+C set, so the sheet does not grow. If the sheet no longer ends in B, nothing is cut.
    const QString previous = bar->property(kAppliedProperty).toString();
    if (!previous.isEmpty() && base.endsWith(previous)) {
        base.chop(previous.size());
    }
    const QString sheet = styleSheet();
    bar->setProperty(kAppliedProperty, sheet);
    // The bar draws the picture itself: a style sheet's border image would be read with its
    // format guessed, which loads every image plugin at start.
    if (!m_image.isEmpty() && m_pixmap.isNull()) {
        m_pixmap = ResourceImage::pixmap(m_image);
    }
    bar->setBackgroundImage(m_pixmap, m_capInsets);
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
    // Without an application object yet, m_installed stays false and the next change tries again.
    if (!m_installed && qApp) {
        qApp->installEventFilter(this);
        m_installed = true;
    }
    // Bars not yet polished are left out, as their Polish event brings them through eventFilter.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<NavigationBar*>(widget);
            bar && bar->testAttribute(Qt::WA_WState_Polished)) {
            applyTo(bar);
        }
    }
}
