#pragma once

#include <QCoroTask>
#include <QSet>
#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/requetes/RequetesProduction.h"
#include "ui/widgets/Traduisible.h"

class Bouton;
class CadreFeuille;
class ChampTexte;
class Fournisseurs;
class QGridLayout;
class TuileMatiere;

// The bottom sheet in which the user picks, in one go, the articles to use as materials of a batch: a grid of tiles
// with each one's stock at the current agency, filtered by name. The articles the caller already lists are never
// offered. The selection keeps the order of the taps and survives the search; the button answers it. UI thread.
class ChoixMatieres final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixMatieres)

public:
    using Resultat = std::vector<Article>;

    ChoixMatieres(Fournisseurs &fournisseurs, QSet<QString> exclus, QWidget *parent = nullptr);
    ~ChoixMatieres() override;

    // The selected article ids, in the order they were selected.
    [[nodiscard]] QStringList selection() const;
    // The ids of the tiles the search keeps, in order.
    [[nodiscard]] QStringList affiches() const;
    [[nodiscard]] bool charge() const;

    // Selects the article, or unselects it when it is selected.
    void basculer(const QString &articleId);
    void chercher(const QString &texte);

protected:
    void changeEvent(QEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    QCoro::Task<> charger();
    void disposer();
    void retranslate(const L &l) override;
    void valider();

    Fournisseurs &m_fournisseurs;
    const QSet<QString> m_exclus;
    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    ChampTexte *const m_recherche;
    QWidget *const m_grille;
    QGridLayout *const m_grilleDisposition;
    Bouton *const m_valider;
    std::vector<CandidatMatiere> m_candidats;
    std::vector<TuileMatiere *> m_tuiles;
    std::vector<Article> m_selection;
    QString m_texteRecherche;
    int m_colonnes = 0;
    bool m_charge = false;
    quint64 m_generation = 0;
};
