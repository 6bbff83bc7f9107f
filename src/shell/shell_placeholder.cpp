// The application object, login and menus live here.
