#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>
#include <exception>
#include <memory>

#include "domaine/Decimal.h"
#include "donnees/base/tables/ConditionnementsTable.h"

class Fournisseurs;
class L;
class Panier;
class QVBoxLayout;
class RangeeLignePanier;

// The lines of the cart sheet: one row per packaging with its picture, stock, packaging chips, price and quantity
// buttons. Rows follow their packaging, so that a row (and a price being typed) survives the removal of another
// line. Changes the cart in place. UI thread.
class LignesPanier final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LignesPanier)

public:
    // `stocks`: agency stock in base units by article id, read at each redraw; none shows no stock.
    LignesPanier(Fournisseurs &fournisseurs,
        std::shared_ptr<Panier> panier,
        std::shared_ptr<const QHash<QString, Decimal>> stocks,
        QWidget *parent = nullptr);
    ~LignesPanier() override;

    // The packagings of the cart's articles have been read.
    [[nodiscard]] bool conditionnementsCharges() const;
    // Reads the packagings of the cart's articles, for the chips and the unit names.
    QCoro::Task<> chargerConditionnements();
    void dessiner(const L &l);

Q_SIGNALS:
    // The cart's lines changed, or the packagings came: the sheet draws again.
    void change();
    // The cart refused a change (a catalogue price the rate cannot convert); it is unchanged.
    void refus(std::exception_ptr erreur, const char *action);

private:
    void dessinerLigne(const L &l, qsizetype i, RangeeLignePanier &rangee, bool court);
    void changerQuantite(const QString &conditionnementId, int pas);
    void retirerLigne(const QString &conditionnementId);
    void choisirConditionnement(const QString &conditionnementId, const Conditionnement &conditionnement);
    void saisirPrix(const QString &conditionnementId, const QString &texte);

    Fournisseurs &m_fournisseurs;
    const std::shared_ptr<Panier> m_panier;
    const std::shared_ptr<const QHash<QString, Decimal>> m_stocks;
    QVBoxLayout *const m_colonne;
    QHash<QString, QList<Conditionnement>> m_conditionnements;
    bool m_conditionnementsCharges = false;
    QHash<QString, RangeeLignePanier *> m_rangees;
};
