#pragma once
// One row of a table view: a content view for the cell's own widgets, optional built-in
// text, detail and image labels (made on first use), an accessory, selection look and a
// separator line. Cells with a reuse identifier are kept and handed out again.
#include <QLabel>
#include <QPointer>
#include <QWidget>

class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class Accessory { None, DisclosureIndicator, Checkmark };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(const QString& reuseIdentifier = {}, Style style = Style::Default,
                           QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Style style() const { return m_style; }

    QWidget* contentView() const { return m_contentView; }
    QLabel* textLabel();
    QLabel* detailTextLabel();
    QLabel* imageView();

    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    // A widget of the cell's own at the right, in place of the accessory type; owned.
    QWidget* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget* view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    void setSeparatorVisible(bool visible);
    void setBackgroundColor(const QColor& color);

    // Called before the table hands the cell out again; subclasses clear row state here.
    virtual void prepareForReuse();

protected:
    // Places the content view, the built-in labels and the accessory; subclasses that
    // override it call it first.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int accessoryWidth() const;

    QString m_reuseIdentifier;
    Style m_style;
    QWidget* m_contentView;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailTextLabel = nullptr;
    QLabel* m_imageView = nullptr;
    QPointer<QWidget> m_accessoryView;
    Accessory m_accessory = Accessory::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_background = Qt::white;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_separator = true;
};
