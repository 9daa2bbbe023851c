#include "app/app.hpp"

int main(int argc, char** argv) { return game::RunApp(argc, argv); }
