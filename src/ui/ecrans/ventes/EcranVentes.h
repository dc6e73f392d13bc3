#pragma once

#include <QDate>
#include <QDateTime>
#include <QStyledItemDelegate>
#include <QWidget>
#include <optional>
#include <vector>

#include "donnees/base/tables/VentesTable.h"
#include "ui/widgets/PageEcran.h"

class Fournisseurs;
class QLabel;
class QListView;
class QToolButton;
template <class T> class Vivant;
template <typename Ligne, typename Cle> class ModeleListeVivante;

// The day picker: a calendar from 365 days before today to tomorrow; answers the picked date.
class DialogueJour final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogueJour)

public:
    using Resultat = QDate;

    DialogueJour(const L &l, QDate jour, QDate aujourdhui, QWidget *parent = nullptr);
    ~DialogueJour() override;
};

// The sales of one day at the current agency, newest first, live; the day picked from a calendar. Shown inside the
// "Plus" page's titled page. UI thread.
class EcranVentes final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranVentes)

public:
    explicit EcranVentes(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranVentes() override;

    [[nodiscard]] QDate jour() const;
    void definirJour(QDate jour);
    // Opens the day picker; a picked date becomes the day.
    QCoro::Task<> choisirJour();

protected:
    void retranslate(const L &l) override;

private:
    // A new query only when the agency or the calendar day changed.
    void requeter();
    void afficher();

    Fournisseurs &m_fournisseurs;
    QDateTime m_jour;
    QLabel *const m_titre;
    QLabel *const m_sousTitre;
    QToolButton *const m_calendrier;
    QListView *const m_vue;
    QLabel *const m_aucune;
    ModeleListeVivante<Vente, QString> *const m_modele;
    Vivant<std::vector<Vente>> *m_ventes = nullptr;
    std::optional<std::pair<QString, QDate>> m_requete; // agency and day of m_ventes
};

// Paints a sale: number and time on the left, total in bold over its state on the right.
class DelegueVente final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueVente)

public:
    enum Role {
        RoleHeure = Qt::UserRole + 200,
        RoleTotal,
        RoleEtat,
        RoleCouleurEtat,
    };

    explicit DelegueVente(QObject *parent = nullptr);
    ~DelegueVente() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
