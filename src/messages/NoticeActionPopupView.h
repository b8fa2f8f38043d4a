#pragma once
// The small chooser under the notice list's right button: search (0) or publish (1).
#include <QWidget>
#include <functional>

class NoticeActionPopupView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSearchTag = 10000;
    static constexpr int kPublishTag = 10001;

    explicit NoticeActionPopupView(QWidget* parent = nullptr);

    void didPressButton(std::function<void(int choice)> block) { m_block = std::move(block); }
    // The buttons' action: publish gives 1, search 0, other tags nothing.
    void buttonAction(int tag);

private:
    std::function<void(int)> m_block;
};
