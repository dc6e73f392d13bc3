#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "donnees/sync/ReglementAchat.h"

class ChampTexte;
class L;
class Puce;
class QButtonGroup;
class QComboBox;
class QLabel;
class RangeePuces;

// How a purchase was settled: cash, deposit or credit, and for a payment its mode, and for a deposit its currency
// and amount. None is chosen when it starts empty (an edit: the server's copy does not say). UI thread.
class ChoixReglementAchat final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoixReglementAchat)

public:
    // `reglement`: a code of typeReglement, or empty for none.
    explicit ChoixReglementAchat(QString reglement, QWidget *parent = nullptr);
    ~ChoixReglementAchat() override;

    [[nodiscard]] const QString &reglement() const;
    // What the user chose, with the deposit in `principale` until another currency is chosen.
    [[nodiscard]] SaisieReglement saisie(const QString &principale) const;
    // False for a code that is not a settlement: nothing changes.
    bool choisir(const QString &reglement);
    // `devises`: the main currency first, then the second one when the company has one.
    void dessiner(const L &l, const QStringList &devises);

Q_SIGNALS:
    // The user chose a settlement.
    void reglementChoisi(const QString &reglement);
    // The deposit's currency changed: the labels follow.
    void deviseChange();

private:
    QString m_reglement;
    QString m_mode;
    std::optional<QString> m_deviseAvance;
    QStringList m_devises;

    QButtonGroup *const m_groupe;
    QList<Puce *> m_puces;
    QLabel *const m_aide;
    QWidget *const m_saisiePaiement;
    RangeePuces *const m_devisesAvance;
    QComboBox *const m_modes;
    ChampTexte *const m_montantPaye;
};
