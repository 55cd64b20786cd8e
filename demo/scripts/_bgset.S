#RULE_BG
// The park: its base with the tree laid over it.
PREFIX:PARK,BG_PARK_
{
BODY:DAY,BASE
PARTS:TREE,TREE
}
