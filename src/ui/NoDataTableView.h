#pragma once
// A table that shows a no-data picture while the list given to it is empty.
#include "platform/TableView.h"

class ImageView;

class NoDataTableView : public TableView
{
    Q_OBJECT
public:
    explicit NoDataTableView(QWidget* parent = nullptr);
    // What loading from an interface file does: an empty footer and the hidden picture.
    void awakeFromNib();

    void setShowDataSource(const QVariantList& list);
    // true hides the picture.
    void setIsShowNoInfoImgView(bool hidden);
    ImageView* noInfoImgView() const { return m_noInfoImgView; }

private:
    ImageView* m_noInfoImgView = nullptr;
};
