#pragma once

#include <QWidget>
#include <memory>

class QBoxLayout;
class QLayoutItem;

// A row that lays its items side by side while its width holds their preferred widths, and otherwise stands them
// one above the other (a phone, a long label, a large amount) rather than cutting them or widening the page. Its
// minimum width is that of the stack, and it tells its parent the height of the arrangement a width gives. Items
// share the room left in a line by their stretch, as in a box layout; an item's alignment places it in its cell,
// in a line and in the stack. UI thread.
class RangeeEmpilable : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RangeeEmpilable)

public:
    explicit RangeeEmpilable(QWidget *parent = nullptr);
    ~RangeeEmpilable() override;

    void definirEspacement(int espacement);
    void ajouter(QWidget *element, int etirement = 0, Qt::Alignment alignement = {});
    // Room before the next items in a line: the items after it stand at the row's end.
    void ajouterEtirement();
    [[nodiscard]] bool empilee() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int largeur) const override;

protected:
    bool event(QEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;

private:
    [[nodiscard]] QList<QLayoutItem *> montres() const;
    [[nodiscard]] int largeurEnLigne() const;
    [[nodiscard]] int hauteurMesuree(int largeur, bool empiler) const;
    void disposer();
    void placer();

    // Not installed on the row: the row answers its own sizes, which a layout of its own would answer for it.
    const std::unique_ptr<QBoxLayout> m_boite;
};
