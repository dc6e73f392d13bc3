#pragma once

#include <QFrame>

class QLabel;

// The notice of a company under review; the caller decides when it shows.
class BandeauAnalyse final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandeauAnalyse)

public:
    explicit BandeauAnalyse(QWidget *parent = nullptr);
    ~BandeauAnalyse() override;

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate();

    QLabel *const m_titre;
    QLabel *const m_explication;
};
