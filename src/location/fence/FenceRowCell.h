#pragma once
// A fence row of the every-terminal fence list: icon, name, "范围：<radius>米" and the alarm
// icon; edit and delete lie under it.
#include "location/fence/FenceCellBase.h"

class ImageView;
class QLabel;

class FenceRowCell : public FenceCellBase
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    explicit FenceRowCell(const QString& reuseIdentifier = QStringLiteral("mainFenceCell"));

    QLabel* fenceNameLbl() const { return m_fenceNameLbl; }
    QLabel* fenceDetailLbl() const { return m_fenceDetailLbl; }

protected:
    void fill(const FenceModel& model) override;
    void layoutFront(int w, int h) override;

private:
    ImageView* m_iconImg = nullptr;
    QLabel* m_fenceNameLbl = nullptr;
    QLabel* m_fenceDetailLbl = nullptr;
};
