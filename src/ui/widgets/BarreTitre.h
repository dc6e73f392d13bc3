#pragma once

#include <QFrame>

#include "ui/widgets/Traduisible.h"

class QLabel;
class QToolButton;

// The title bar of a pushed page: a back button that pops the page, then the title.
class BarreTitre final : public Traduisible<QFrame>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarreTitre)

public:
    explicit BarreTitre(QWidget *parent = nullptr);
    ~BarreTitre() override;

    void definirTitre(const QString &titre);
    [[nodiscard]] QString titre() const;
    // A button at the end of the bar (a refresh), owned by the bar.
    void ajouterAction(QWidget *action);

protected:
    void changeEvent(QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void retranslate(const L &l) override;
    void peindre();

    QToolButton *const m_retour;
    QLabel *const m_titre;
};
