#include "app/login/LoginScenes.h"

#include "app/login/CGAuthorizationViewController.h"
#include "app/login/ForgetPasswordViewController.h"
#include "app/login/InputPasswordViewController.h"
#include "app/login/LoginViewController.h"
#include "app/login/RegistViewController.h"
#include "platform/Storyboard.h"

void registerLoginScenes()
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("LoginViewController"),
                              [] { return new LoginViewController; });
    Storyboard::registerScene(main, QStringLiteral("RegistViewController"),
                              [] { return new RegistViewController; });
    Storyboard::registerScene(main, QStringLiteral("ForgetPasswordViewController"),
                              [] { return new ForgetPasswordViewController; });
    Storyboard::registerScene(main, QStringLiteral("InputPasswordViewController"),
                              [] { return new InputPasswordViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGAuthorizationViewController"),
                              [] { return new CGAuthorizationViewController; });
}
