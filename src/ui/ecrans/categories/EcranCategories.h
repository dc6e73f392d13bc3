#pragma once

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "donnees/base/tables/CategoriesTable.h"
#include "ui/widgets/PageEcran.h"

#include <nlohmann/json.hpp>

class Bouton;
class Fournisseurs;
class QLabel;
class QVBoxLayout;
template <class T> class Vivant;

// The company's product categories, live from the local store. While connected: create, rename and delete, each a
// direct server call followed by a synchronisation whose pull brings the change into the list; the screen writes
// nothing locally. Offline the list is read-only. No busy state: a second call may start while one runs. UI thread.
class EcranCategories final : public PageEcran
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranCategories)

public:
    explicit EcranCategories(Fournisseurs &fournisseurs, QWidget *parent = nullptr);
    ~EcranCategories() override;

    // Asks for a name, then creates (no category) or renames (a category) on the server.
    QCoro::Task<> nommer(std::optional<Category> categorie);
    // Asks for confirmation, then deletes on the server.
    QCoro::Task<> supprimer(Category categorie);

protected:
    void retranslate(const L &l) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    using Appel = std::function<QCoro::Task<nlohmann::ordered_json>()>;

    // Runs one server call: its failure as a transient message, a synchronisation after its success.
    QCoro::Task<> executer(Appel appel);
    void actualiser();
    void placerBouton();
    [[nodiscard]] bool connecte() const;
    [[nodiscard]] QWidget *carte(const Category &categorie, bool actions);

    Fournisseurs &m_fournisseurs;
    QLabel *const m_intro;
    QLabel *const m_horsLigne;
    QLabel *const m_vide;
    QWidget *const m_liste;
    QVBoxLayout *const m_listeDisposition;
    Bouton *const m_ajouter;
    Vivant<std::vector<Category>> *const m_categories;
};
