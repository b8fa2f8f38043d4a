#pragma once
// One growth record drawn as a white card: the publisher's round head picture, name and the
// record's age, its text, its pictures (one large, or a grid with a count badge when there are
// more than shown), and the like and comment buttons with their counts. The card never talks
// to the service: it reports taps, refusing the demo account's like and comment.
#include "growth/record/GrowthRecordModel.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "growth/record/GrowthCardButton.h"
class GrowthRecordCardView;

class GrowthRecordCardViewDelegate
{
public:
    virtual ~GrowthRecordCardViewDelegate() = default;
    // The comment button: the view, its record, and the inverse of its isPinglun.
    virtual void growthRecordCardPressComment(GrowthRecordCardView* view,
                                              const GrowthRecordModel& model, bool pinglun) = 0;
};

class GrowthRecordCardView : public QWidget
{
    Q_OBJECT
public:
    explicit GrowthRecordCardView(QWidget* parent = nullptr);

    // Where the card's parts go for a record; the card's height is likeButton.bottom() + 10.
    struct Geometry {
        QRect name, time, text, pictures, badge, likeButton, commentButton;
        int shown = 0; // pictures shown
        int total = 0; // pictures the record has
        int height = 0;
    };
    static int cardWidth();
    // estimateText: the text's height from its length instead of laying it out, for rows far
    // from view whose exact height can wait.
    static Geometry geometryFor(const GrowthRecordModel& record, int showNumber, bool showTime,
                                bool estimateText = false);

    GrowthRecordModel dataSourceModel() const { return m_model; }
    // Stores the record and draws at once.
    void setDataSourceModel(const GrowthRecordModel& model);
    void draw();
    // Draws, then tells overBlock the card's height.
    void drawSelf();
    int cardHeight() const { return m_height; }

    int showNumber() const { return m_showNumber; }
    void setShowNumber(int number) { m_showNumber = number; }
    void setIsProcessImage(bool on) { m_isProcessImage = on; }
    bool isPinglun() const { return m_isPinglun; }
    void setIsPinglun(bool on) { m_isPinglun = on; }
    void setIsQuxiaoBiankuang(bool on) { m_isQuxiaoBiankuang = on; }
    void setShowTime(bool on) { m_showTime = on; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    void setDelegate(GrowthRecordCardViewDelegate* delegate) { m_delegate = delegate; }

    void setOverBlock(std::function<void(float)> block) { m_overBlock = std::move(block); }
    void setProcessImage(std::function<void(int)> block) { m_processImage = std::move(block); }
    void setProcessPinglun(std::function<void()> block) { m_processPinglun = std::move(block); }
    void setProcessZan(std::function<void(bool liked)> block) { m_processZan = std::move(block); }

    GrowthCardButton* likeButton() const { return m_likeButton; }
    GrowthCardButton* commentButton() const { return m_commentButton; }
    QWidget* backView() const { return m_backView; }

    void pressZan();
    void pressComment();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GrowthRecordModel m_model;
    int m_showNumber = 0;
    bool m_isProcessImage = false;
    bool m_isPinglun = false;
    bool m_isQuxiaoBiankuang = false;
    bool m_showTime = false;
    int m_row = -1;
    int m_height = 0;
    GrowthRecordCardViewDelegate* m_delegate = nullptr;
    std::function<void(float)> m_overBlock;
    std::function<void(int)> m_processImage;
    std::function<void()> m_processPinglun;
    std::function<void(bool)> m_processZan;
    QPointer<QWidget> m_backView;
    QPointer<GrowthCardButton> m_likeButton;
    QPointer<GrowthCardButton> m_commentButton;
};
