#pragma once
// The compose screen's table: the title and content header, the picture strip, the three
// choice rows and the SMS box. It builds what the screen shows from the screen's draft, so
// what the teacher typed or chose survives every reload; a tapped row opens the screen's
// chooser for it.
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/PictureStripView.h"

class ComposeScreen;
class TableView;

class ComposeTable : public TableViewDataSource,
                     public TableViewDelegate,
                     public PictureStripViewDelegate
{
public:
    explicit ComposeTable(ComposeScreen* screen);

    // The row kinds the table dequeues.
    static void registerCells(TableView* tableView);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void pictureStripHeightChanged(PictureStripView* view, qreal height,
                                   const QVariantList& imageArray,
                                   const QVariantList& imageNamesArray) override;

private:
    QWidget* makeHeaderView();
    QWidget* makeSmsHeader();

    ComposeScreen* m_screen;
    // The picture row's room while it holds no picture, at the start and after the last is
    // removed alike.
    static constexpr qreal kEmptyPictureRow = 100;
    // The picture strip's row grows with the pictures chosen.
    qreal m_signH = kEmptyPictureRow;
};
