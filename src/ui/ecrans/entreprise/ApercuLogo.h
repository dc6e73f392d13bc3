#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class ChargeurImages;
class PhotoArticle;

// The round preview of the company logo: a white disc of 64 pixels holding the picked image, else the stored logo
// from the company's host, else a storefront icon. UI thread.
class ApercuLogo final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApercuLogo)

public:
    static constexpr int diametre = 64;

    explicit ApercuLogo(ChargeurImages &chargeur, QWidget *parent = nullptr);
    ~ApercuLogo() override;

    // A picked image wins over a stored path; neither shows the icon.
    void definir(const QString &code, const std::optional<QString> &chemin, const QImage &choisie);
    [[nodiscard]] bool montreIcone() const;
    [[nodiscard]] bool montreImageChoisie() const;
    [[nodiscard]] PhotoArticle *photo() const;

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    ChargeurImages &m_chargeur;
    QImage m_choisie;
    QString m_code;
    std::optional<QString> m_chemin;
    QPointer<PhotoArticle> m_photo;
};
