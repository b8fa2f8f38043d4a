#pragma once
// A button carrying an identifier text and a table index path for the screen's own use.
#include "platform/Button.h"
#include "platform/IndexPath.h"

class IndexPathButton : public Button
{
    Q_OBJECT
public:
    explicit IndexPathButton(QWidget* parent = nullptr) : Button(parent) {}

    QString ID() const { return m_ID; }
    void setID(const QString& id) { m_ID = id; }
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }

private:
    QString m_ID;
    IndexPath m_indexPath;
};
