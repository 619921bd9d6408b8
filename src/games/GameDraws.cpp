#include "games/GameDraws.h"

#include "foundation/random/SimpleRandom.h"
#include "games/GameHubState.h"

namespace pm::games {

int ProcessGenerators::SimpleRandom(int n) { return pm::Random(n); }
double ProcessGenerators::SimpleReal() { return pm::Random(); }
int ProcessGenerators::MTRandomInt(int n) { return pm::MTRandomInt(n); }
void ProcessGenerators::Randomize() {
  pm::Randomize();
  pm::MTRandomize();
}

ProcessGenerators& ProcessGenerators::Instance() {
  static ProcessGenerators instance;
  return instance;
}

DrawSource SourceOfDraw(std::uint64_t drawCount, int randomBlock) {
  // No game window has set the block yet: count every draw as its own block
  // rather than divide by zero.
  std::uint64_t block = randomBlock > 0 ? drawCount / static_cast<std::uint64_t>(randomBlock) : drawCount;
  return (block % 2 == 0) ? DrawSource::Simple : DrawSource::MT;
}

int GameDraws::DrawRandom(int n) {
  const std::uint64_t count = hub_->DrawCount;
  if (count < blockFrom_ || count >= blockTo_ || hub_->RandomBlock != blockSize_) {
    blockSize_ = hub_->RandomBlock;
    blockSource_ = SourceOfDraw(count, blockSize_);
    // A block of 0 counts every draw as its own block.
    const std::uint64_t size = blockSize_ > 0 ? static_cast<std::uint64_t>(blockSize_) : 1;
    blockFrom_ = count - count % size;
    blockTo_ = blockFrom_ + size;
  }
  if (blockSource_ == DrawSource::Simple) return generators_->SimpleRandom(n);
  return generators_->MTRandomInt(n);
}

int GameDraws::GameRandom(int n) {
  int result = DrawRandom(n);
  ++hub_->DrawCount;
  return result;
}

void GameDraws::SetRandomBlock(int block) { hub_->RandomBlock = block; }

}  // namespace pm::games
