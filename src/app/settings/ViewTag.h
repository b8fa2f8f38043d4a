#pragma once
// Numbered views inside a cell or screen, the way the laid-out screens address their labels,
// fields and switches: a tag is a dynamic property, found again with viewWithTag.
#include <QWidget>

class ViewTag
{
public:
    ViewTag() = delete;

    static void setTag(QWidget* view, int tag) { view->setProperty("tag", tag); }
    static int tag(const QWidget* view)
    {
        const QVariant value = view ? view->property("tag") : QVariant();
        return value.isValid() ? value.toInt() : 0;
    }
    // root itself or the first descendant with that tag, or nullptr.
    static QWidget* viewWithTag(QWidget* root, int tag)
    {
        if (!root) {
            return nullptr;
        }
        if (ViewTag::tag(root) == tag) {
            return root;
        }
        for (QWidget* child : root->findChildren<QWidget*>()) {
            if (ViewTag::tag(child) == tag) {
                return child;
            }
        }
        return nullptr;
    }
};
