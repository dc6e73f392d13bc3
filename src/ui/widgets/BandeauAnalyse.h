#pragma once

#include <QFrame>

#include "ui/widgets/Traduisible.h"

class QLabel;

// The notice of a company under review; the caller decides when it shows.
class BandeauAnalyse final : public Traduisible<QFrame>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandeauAnalyse)

public:
    explicit BandeauAnalyse(QWidget *parent = nullptr);
    ~BandeauAnalyse() override;

protected:
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;

    QLabel *const m_titre;
    QLabel *const m_explication;
};
