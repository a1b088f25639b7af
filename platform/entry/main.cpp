// The process entry of every program on the platform.
namespace w16 {
int runProgram(int argc, char** argv);   // starts the platform, calls WinMain, gives its exit code
}

int main(int argc, char** argv) { return w16::runProgram(argc, argv); }
