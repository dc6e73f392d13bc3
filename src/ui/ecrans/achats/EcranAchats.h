#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>
#include <optional>
#include <tuple>
#include <vector>

#include "donnees/base/tables/AchatsTable.h"
#include "donnees/base/tables/FournisseursTable.h"
#include "ui/widgets/PageEcran.h"

class Bouton;
class Fournisseurs;
class L;
class ModeleAchats;
class QLabel;
class QListView;
template <class T> class Vivant;

// The heading of a day in the purchases list, as `maintenant` sees it: "Aujourd'hui", "Hier" (the calendar day
// before, however long it was), otherwise the day in full in the language of `l`. Local time.
[[nodiscard]] QString titreJour(const L &l, const QDateTime &date, const QDateTime &maintenant);

// The most recent purchases of every agency, live, grouped under day headings, for users with the right "acheter";
// a tap on a purchase opens its sheet, the floating button starts a new purchase. UI thread.
class EcranAchats final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranAchats)

public:
    explicit EcranAchats(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranAchats() override;

    // Opens the sheet of the purchase at this row of the list (nothing for a heading).
    void ouvrir(int rang);

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    void placerBouton();
    [[nodiscard]] bool autorise() const;

    Fournisseurs &m_fournisseurs;
    QLabel *const m_refus;
    QLabel *const m_aucun;
    QListView *const m_vue;
    ModeleAchats *const m_modele;
    Bouton *const m_nouveau;
    Vivant<std::vector<std::tuple<Achat, std::optional<Fournisseur>>>> *const m_achats;
};

// Paints the list's rows: a day heading, or a purchase's card.
class DelegueAchat final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueAchat)

public:
    enum Role {
        RoleEntete = Qt::UserRole + 300, // bool: a heading, whose text is the display role
        RoleCle, // QString: "achat_" and the purchase's id
        RoleTotal,
        RoleDate,
        RoleFournisseur,
        RoleSuite, // QString: "Annulé" or the rest due, empty for none
        RoleAnnule, // bool
    };

    explicit DelegueAchat(QObject *parent = nullptr);
    ~DelegueAchat() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
