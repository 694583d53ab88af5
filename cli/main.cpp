#include <iostream>

int main() {
    std::cout << "qor\n";
    return 0;
}
