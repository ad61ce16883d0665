function Update()
  local pawn = nil
  return pawn.hp
end
