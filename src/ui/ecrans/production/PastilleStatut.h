#pragma once

#include <QColor>
#include <QWidget>

struct LibelleStatut;

// The pill of a status in its own colour: the label in bold at caption size, on a band of the colour at 14 %
// opacity with fully rounded ends. For batch statuses (statutLot) and stock statuses (libelleStatut).
class PastilleStatut final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PastilleStatut)

public:
    explicit PastilleStatut(const QString &libelle = {}, const QColor &couleur = {}, QWidget *parent = nullptr);
    explicit PastilleStatut(const LibelleStatut &statut, QWidget *parent = nullptr);
    ~PastilleStatut() override;

    void definir(const QString &libelle, const QColor &couleur);
    void definir(const LibelleStatut &statut);
    // A band of its own (the white pill over the batch sheet's gradient) instead of the colour's faint tint.
    void definirFond(const QColor &fond);
    [[nodiscard]] const QString &libelle() const;
    [[nodiscard]] const QColor &couleur() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    QString m_libelle;
    QColor m_couleur;
    QColor m_fond;
};
