#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "domaine/Decimal.h"
#include "donnees/base/ArticleCaisse.h"
#include "donnees/sync/LigneAchat.h"
#include "ui/widgets/Traduisible.h"

class Bouton;
class CadreFeuille;
class Carte;
class ChampTexte;
class Fournisseurs;
class L;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class RangeePuces;

// One line as the purchase screen lists it: the text shown and the line itself.
struct LigneSaisie {
    QString libelle;
    LigneAchat ligne;
};

// The bottom sheet that builds one line of a purchase: the article found by name or reference, the packaging it was
// bought in, the quantity, the unit price and its currency. Reads the local store only. Closes with the line, or
// with nothing when dismissed. UI thread.
class FeuilleLigneAchat final : public Traduisible<QWidget>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FeuilleLigneAchat)

public:
    using Resultat = LigneSaisie;

    // `devises`: the company currencies, main first.
    FeuilleLigneAchat(Fournisseurs &fournisseurs, QString agenceId, QStringList devises, QWidget *parent = nullptr);
    ~FeuilleLigneAchat() override;

    // The results of the last search that answered, at most 30. An answer that comes after a newer search's is
    // dropped; a unique exact reference among the results chooses its article.
    QCoro::Task<> chercher(QString texte);
    void choisir(const ArticleCaisse &article);
    // Steps the quantity by `pas`; nothing when the result would be 0 or less.
    void pas(int pas);
    // Closes with the line when an article is chosen, the quantity is above 0 and the price reads.
    void valider();

    [[nodiscard]] const std::vector<ArticleCaisse> &resultats() const;
    [[nodiscard]] const std::optional<ArticleCaisse> &article() const;
    [[nodiscard]] QString devise() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *evenement) override;
    void retranslate(const L &l) override;

private:
    class Tuile;

    [[nodiscard]] std::optional<Decimal> quantite() const;
    [[nodiscard]] std::optional<std::int64_t> prix() const;
    [[nodiscard]] const Conditionnement *conditionnement() const;
    void montrerResultats();
    void redessiner();
    void dessiner(const L &l);

    Fournisseurs &m_fournisseurs;
    const QString m_agenceId;
    const QStringList m_devises;

    QWidget *const m_contenu;
    CadreFeuille *const m_cadre;
    ChampTexte *const m_recherche;
    QWidget *const m_bande;
    QHBoxLayout *const m_bandeDisposition;
    Carte *const m_choisi;
    QVBoxLayout *const m_vignette;
    QLabel *const m_nom;
    QLabel *const m_stock;
    QLabel *const m_titreConditionnements;
    RangeePuces *const m_conditionnements;
    ChampTexte *const m_quantite;
    ChampTexte *const m_prix;
    RangeePuces *const m_devisesPuces;
    QLabel *const m_libelleSousTotal;
    QLabel *const m_sousTotal;
    Bouton *const m_valider;
    QToolButton *const m_moins;
    QToolButton *const m_plus;

    std::vector<ArticleCaisse> m_resultats;
    QList<Tuile *> m_tuiles;
    std::optional<ArticleCaisse> m_article;
    QString m_conditionnementId;
    QString m_devise;
    quint64 m_generation = 0;
};
