/*
 * Attaches a left and a right widget to a line edit without subclassing it. The widgets are
 * remembered in dynamic properties of the field, and one layout object per field, found again by
 * its name, places them and sets the text margins. Setting a view goes through setSideView(),
 * which replaces the old one, stores the new one and lays out at once; after that, each resize of
 * the field lays out again.
 */
#include "ui/TextFieldSideViews.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace
{

const char* const kLeftView = "_lp_leftView";
const char* const kRightView = "_lp_rightView";

// Keeps the side views at the field's edges, full height, and the text between them.
class SideViewLayout : public QObject
{
public:
    // Being a child of the field, it is deleted with it, so m_field needs no guard.
    explicit SideViewLayout(QLineEdit* field) : QObject(field), m_field(field)
    {
        setObjectName(QStringLiteral("_lp_sideViewLayout"));
        field->installEventFilter(this);
    }
    void relayout()
    {
        QWidget* left = TextFieldSideViews::leftView(m_field);
        QWidget* right = TextFieldSideViews::rightView(m_field);
        int leftW = 0;
        int rightW = 0;
        if (left) {
            leftW = left->width();
            left->move(0, (m_field->height() - left->height()) / 2);
            left->show();
        }
        if (right) {
            rightW = right->width();
            // In a field 300 wide and 44 high, a right view of 30 by 20 goes to x 270, y 12, and
            // the right text margin becomes 30.
            right->move(m_field->width() - rightW, (m_field->height() - right->height()) / 2);
            right->show();
        }
        m_field->setTextMargins(leftW, 0, rightW, 0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && event->type() == QEvent::Resize) {
            relayout();
        }
        // The field must still get its own resize event, so nothing is swallowed.
        return false;
    }

private:
    QLineEdit* m_field;
};

SideViewLayout* layoutFor(QLineEdit* field)
{
    // The class has no Q_OBJECT, so the type alone would match any QObject child; the name is what
    // picks out the layout.
    auto* layout = field->findChild<SideViewLayout*>(QStringLiteral("_lp_sideViewLayout"),
                                                     Qt::FindDirectChildrenOnly);
    return layout ? layout : new SideViewLayout(field);
}

void setSideView(QLineEdit* field, const char* property, QWidget* view)
{
    // Setting the same view again must not delete it. A replaced view goes only once control is
    // back in the event loop, so callers should drop pointers to it.
    if (QWidget* old = field->property(property).value<QWidget*>(); old && old != view) {
        old->deleteLater();
    }
    // The field owns the view from here on. setParent() also hides it, which is why relayout()
    // calls show().
    view->setParent(field);
    field->setProperty(property, QVariant::fromValue(view));
    layoutFor(field)->relayout();
}

} // namespace

QLabel* TextFieldSideViews::leftViewWithTitle(QLineEdit* field, const QString& title,
                                              float leftViewWidth)
{
    return leftViewWithTitle(field, title, QColor(59, 154, 189), leftViewWidth);
}

QLabel* TextFieldSideViews::leftViewWithTitle(QLineEdit* field, const QString& title,
                                              const QColor& textColor, float leftViewWidth)
{
    // Checked before the label is made, as a label without a field would have no owner.
    if (!field) {
        return nullptr;
    }
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("leftViewLabel"));
    label->resize(qRound(leftViewWidth), 44);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = label->font();
    f.setPointSizeF(15);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColor);
    label->setPalette(palette);
    // Inside the field a label would draw in the field's Text colour.
    label->setForegroundRole(QPalette::WindowText);
    setSideView(field, kLeftView, label);
    return label;
}

// A null view is ignored and does not remove the one already set.
void TextFieldSideViews::rightViewWithView(QLineEdit* field, QWidget* view)
{
    if (field && view) {
        setSideView(field, kRightView, view);
    }
}

QWidget* TextFieldSideViews::leftView(const QLineEdit* field)
{
    return field ? field->property(kLeftView).value<QWidget*>() : nullptr;
}

QWidget* TextFieldSideViews::rightView(const QLineEdit* field)
{
    return field ? field->property(kRightView).value<QWidget*>() : nullptr;
}
