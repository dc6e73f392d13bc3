#pragma once

#include <QWidget>

#include "ui/widgets/Traduisible.h"

class BarreTitre;
class QScrollArea;
class QVBoxLayout;

// The frame every pushed screen shares: a title bar with its back button, a scrolling body with the page's
// margins, and the kit's relabel hook (Traduisible), also run when the page is shown.
class PageEcran : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageEcran)

public:
    enum class Barre {
        Avec,
        Sans, // a tab of the home screen, which has its own bar
    };
    enum class Corps {
        Defilant,
        Fixe, // the screen scrolls by itself (a list view, a grid)
    };

    explicit PageEcran(QWidget *parent = nullptr, Barre barre = Barre::Avec, Corps corps = Corps::Defilant);
    ~PageEcran() override;

    // Null for a page without a bar.
    [[nodiscard]] BarreTitre *barre() const;
    void definirTitre(const QString &titre);

protected:
    // The body's column, margins and spacing of the theme; a scrolling one ends with a stretch, which `ajouter`
    // keeps last.
    [[nodiscard]] QVBoxLayout *colonne() const;
    void ajouter(QWidget *widget, int etirement = 0);
    // Room kept under the body's last widget, for a floating button.
    void reserverBas(int hauteur);

    void showEvent(QShowEvent *evenement) override;

private:
    BarreTitre *const m_barre;
    QWidget *const m_contenu;
    QVBoxLayout *const m_colonne;
};
