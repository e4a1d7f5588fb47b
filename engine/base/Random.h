#pragma once
#include <cstdint>
#include <random>
namespace engine { struct Random { static std::mt19937& G(){ static std::mt19937 g; return g;} static void InitState(std::uint64_t s){G().seed(static_cast<unsigned>(s));} static void Reset(){G().seed(5489u);} static int Range(int a,int b){ return b<=a? a : a + static_cast<int>(G()()% static_cast<unsigned>(b-a)); } static float Range(float a,float b){ return a + (b-a)*static_cast<float>(G()())/4294967295.0f; } }; }
