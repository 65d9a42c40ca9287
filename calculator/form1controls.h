#pragma once

#include <QString>

// The properties of the main window that its handlers touch. A build without
// windows keeps them as plain fields (Form1Fields); the real window binds them
// to its controls.
class Form1Controls
{
public:
    virtual ~Form1Controls() = default;

    virtual QString displayText() const = 0;
    virtual void setDisplayText(const QString &text) = 0;
    virtual void setMirrorText(const QString &text) = 0;
    virtual void setConvertEnabled(bool enabled) = 0;
    virtual void setConvertCaption(const QString &caption) = 0;
    virtual bool isOption1Selected() const = 0;
    virtual int check1Value() const = 0;
    virtual void activateForm1() = 0;
};

class Form1Fields final : public Form1Controls
{
public:
    QString display;
    QString mirror;
    bool convertEnabled = true;
    QString convertCaption = QStringLiteral("Muuta euroiksi");
    bool option1Selected = false;
    int check1 = 0;
    int activations = 0;

    QString displayText() const override { return display; }
    void setDisplayText(const QString &text) override { display = text; }
    void setMirrorText(const QString &text) override { mirror = text; }
    void setConvertEnabled(bool enabled) override { convertEnabled = enabled; }
    void setConvertCaption(const QString &caption) override { convertCaption = caption; }
    bool isOption1Selected() const override { return option1Selected; }
    int check1Value() const override { return check1; }
    void activateForm1() override { ++activations; }
};
