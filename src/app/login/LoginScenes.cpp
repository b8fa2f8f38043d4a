/*
 * Ties each storyboard scene name of the login area to a factory for its screen, so that a caller
 * can ask for a screen by name without including its class.
 */
#include "app/login/LoginScenes.h"

#include "app/login/AuthorizationScreen.h"
#include "app/login/ForgotPasswordScreen.h"
#include "app/login/LoginScreen.h"
#include "app/login/NewPasswordScreen.h"
#include "app/login/RegistrationScreen.h"
#include "platform/Storyboard.h"

void registerLoginScenes()
{
    // The scene names must match those LoginScreen passes to addSegue, such as
    // RegistViewController; each factory call returns a new screen.
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("LoginViewController"),
                              [] { return new LoginScreen; });
    Storyboard::registerScene(main, QStringLiteral("RegistViewController"),
                              [] { return new RegistrationScreen; });
    Storyboard::registerScene(main, QStringLiteral("ForgetPasswordViewController"),
                              [] { return new ForgotPasswordScreen; });
    Storyboard::registerScene(main, QStringLiteral("InputPasswordViewController"),
                              [] { return new NewPasswordScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGAuthorizationViewController"),
                              [] { return new AuthorizationScreen; });
}
